/*
 * Fills the start panel in one pass. Start writes the title first, then lets the game settings
 * choose the tutorial visual and the tap-to-play message. The title needs only the build settings,
 * so it still appears when the game settings are missing and Start stops early.
 */
#include "kit/presentation/StartScreen.h"

#include "platform/core/Log.h"

namespace ZIDIV {
namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void StartScreen::Start() {
  PrintGameName();
  if (!gameSettings) {
    engine::Log::Error("StartScreen on '" + name() + "': gameSettings is not set");
    return;
  }
  SetVisualTutoOnScreen(gameSettings->tutoOnStartScreen);
  if (engine::Text* message = tapToPlayMessage.get()) message->gameObject().SetActive(!gameSettings->disableTapToPlayText);
}

void StartScreen::PrintGameName() {
  engine::Text* title = gameTitle.get();
  if (!title || !buildSettings) {
    engine::Log::Error("StartScreen on '" + name() + "': gameTitle and buildSettings are needed for the title");
    return;
  }
  title->SetText(buildSettings->gameName);
}

void StartScreen::SetVisualTutoOnScreen(eTutoOnScreen _tutoOnScreen) {
  // All three visuals are set on every call, so going from TapHold to TapSlide also hides the
  // former.
  Show(tutoTapSwerve, _tutoOnScreen == eTutoOnScreen::TapSwerve);
  Show(tutoTapHold, _tutoOnScreen == eTutoOnScreen::TapHold);
  Show(tutoTapSlide, _tutoOnScreen == eTutoOnScreen::TapSlide);
}

}  // namespace ZIDIV
