/*
 * Checks what a start screen shows on its first frame and how it switches between tutorial
 * visuals. MakeScreen wires a screen to settings objects owned by the fixture, and a step is then
 * needed before the title, message and tutorials can be judged. Because the settings are shared
 * pointers, a test can change them between two screens and see the second one start differently.
 */
#include "kit/presentation/StartScreen.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/support/SceneFixture.h"

namespace ZIDIV {
namespace {

class StartScreenTest : public testing_support::SceneFixture {
 protected:
  StartScreenTest() : build_(std::make_shared<BuildSettings>()), game_(std::make_shared<GameSettings>()) {}

  // The screen gets the fixture's own settings objects, not copies, so values must be set on
  // build_ and game_ before the step that first shows the screen.
  StartScreen& MakeScreen() {
    engine::World::ConstructionScope scope(world());
    engine::GameObject* root = Make("StartScreen");
    root->AddComponent<engine::Canvas>();
    auto* screen = root->AddComponent<StartScreen>();
    screen->buildSettings = build_;
    screen->gameSettings = game_;
    screen->gameTitle = Make("Title", &root->transform())->AddComponent<engine::Text>();
    screen->tapToPlayMessage = Make("TapToPlay", &root->transform())->AddComponent<engine::Text>();
    screen->tutoTapSwerve = Make("TapSwerve", &root->transform());
    screen->tutoTapHold = Make("TapHold", &root->transform());
    screen->tutoTapSlide = Make("TapSlide", &root->transform());
    return *screen;
  }
  // The order is swerve, hold, slide, as in the expected arrays.
  static std::array<bool, 3> tutorials(const StartScreen& s) {
    return {s.tutoTapSwerve->activeSelf(), s.tutoTapHold->activeSelf(), s.tutoTapSlide->activeSelf()};
  }

  std::shared_ptr<BuildSettings> build_;
  std::shared_ptr<GameSettings> game_;
};

TEST_F(StartScreenTest, TheFirstFrameShowsTheTitleTheTutorialAndTheMessage) {
  StartScreen& screen = MakeScreen();
  Step();
  EXPECT_EQ(screen.gameTitle->text(), "Write Name Here");  // the designer's default, unchanged
  EXPECT_TRUE(screen.tapToPlayMessage->gameObject().activeSelf());
  // With the settings untouched, none of the three visuals is shown.
  EXPECT_EQ(tutorials(screen), (std::array<bool, 3>{false, false, false}));

  // These changes come before the second screen is made, so its first frame already uses them.
  build_->gameName = "Zombie Arena";
  game_->disableTapToPlayText = true;
  game_->tutoOnStartScreen = eTutoOnScreen::TapHold;
  StartScreen& second = MakeScreen();
  Step();
  EXPECT_EQ(second.gameTitle->text(), "Zombie Arena");
  EXPECT_FALSE(second.tapToPlayMessage->gameObject().activeSelf());
  EXPECT_EQ(tutorials(second), (std::array<bool, 3>{false, true, false}));
}

TEST_F(StartScreenTest, EachTutorialValueShowsAtMostItsOwnVisual) {
  StartScreen& screen = MakeScreen();
  Step();
  // The rows run on one screen, so each also shows that the previous visual was switched off:
  // TapHold after TapSwerve must give {false, true, false}. VirtualStickTuto has no visual among
  // these three and so clears them, just like None.
  const struct {
    eTutoOnScreen value;
    std::array<bool, 3> shown;
  } cases[] = {
      {eTutoOnScreen::TapSwerve, {true, false, false}}, {eTutoOnScreen::TapHold, {false, true, false}},
      {eTutoOnScreen::TapSlide, {false, false, true}},  {eTutoOnScreen::VirtualStickTuto, {false, false, false}},
      {eTutoOnScreen::None, {false, false, false}},
  };
  for (const auto& c : cases) {
    screen.SetVisualTutoOnScreen(c.value);
    EXPECT_EQ(tutorials(screen), c.shown) << static_cast<int>(c.value);
  }
}

}  // namespace
}  // namespace ZIDIV
