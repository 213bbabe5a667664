#pragma once
#include "kit/settings/eTutoOnScreen.h"
#include "platform/scene/DataAsset.h"

namespace ZIDIV {

/// Switches of the start screen and the live-stream overlay.
class GameSettings : public engine::DataAsset {
 public:
  bool showVirtualStick = false;
  eTutoOnScreen tutoOnStartScreen = eTutoOnScreen::None;
  bool disableTapToPlayText = false;
  bool forceFpsCamera = false;
  bool showTikTokUI = false;
  bool neutralCommentInContinue = false;
};

}  // namespace ZIDIV
