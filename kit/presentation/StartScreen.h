#pragma once
#include <memory>

#include "kit/presentation/UIBehaviourBase.h"
#include "kit/settings/BuildSettings.h"
#include "kit/settings/GameSettings.h"
#include "kit/settings/eTutoOnScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace ZIDIV {

/// The panel shown before play: the game's title from the build settings,
/// the gesture tutorial the game settings name, and the tap-to-play message
/// unless the settings switch it off. All set once, on the first frame.
class StartScreen : public UIBehaviourBase {
 public:
  using eTutoOnScreen = ZIDIV::eTutoOnScreen;

  std::shared_ptr<const BuildSettings> buildSettings;
  std::shared_ptr<const GameSettings> gameSettings;
  engine::Ref<engine::Text> tapToPlayMessage;
  engine::Ref<engine::Text> gameTitle;
  engine::Ref<engine::GameObject> tutoTapSwerve;
  engine::Ref<engine::GameObject> tutoTapHold;
  engine::Ref<engine::GameObject> tutoTapSlide;

  void Start() override;

  /// Shows the tutorial of that value; None and VirtualStickTuto show none of the three.
  void SetVisualTutoOnScreen(eTutoOnScreen _tutoOnScreen);

 private:
  void PrintGameName();
};

}  // namespace ZIDIV
