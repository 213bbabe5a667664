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
  /// The tutorial hints a start screen can show.
  using eTutoOnScreen = ZIDIV::eTutoOnScreen;

  std::shared_ptr<const BuildSettings> buildSettings;  ///<  source of the title (gameName)
  std::shared_ptr<const GameSettings> gameSettings;  ///<  which tutorial, and whether the tap-to-play message shows
  engine::Ref<engine::Text> tapToPlayMessage;  ///<  the tap-to-play message
  engine::Ref<engine::Text> gameTitle;  ///<  the title
  engine::Ref<engine::GameObject> tutoTapSwerve;  ///<  tutorial visual for tap and swerve
  engine::Ref<engine::GameObject> tutoTapHold;  ///<  tutorial visual for tap and hold
  engine::Ref<engine::GameObject> tutoTapSlide;  ///<  tutorial visual for tap and slide

  void Start() override;

  /// Shows the tutorial of that value; None and VirtualStickTuto show none of the three.
  void SetVisualTutoOnScreen(eTutoOnScreen _tutoOnScreen);

 private:
  void PrintGameName();
};

}  // namespace ZIDIV
