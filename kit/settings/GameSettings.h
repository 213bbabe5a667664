#pragma once
#include "kit/settings/eTutoOnScreen.h"
#include "platform/scene/DataAsset.h"

namespace ZIDIV {

/// Switches of the start screen and the live-stream overlay.
class GameSettings : public engine::DataAsset {
 public:
  bool showVirtualStick = false;  ///<  carried for game code; nothing in the kit reads it
  eTutoOnScreen tutoOnStartScreen = eTutoOnScreen::None;  ///<  the tutorial hint the start screen shows
  bool disableTapToPlayText = false;  ///<  hides the start screen's tap-to-play message
  bool forceFpsCamera = false;  ///<  carried for game code; nothing in the kit reads it
  bool showTikTokUI = false;  ///<  the live-stream overlay shows
  bool neutralCommentInContinue = false;  ///<  the overlay's viewers chat while a game runs
};

}  // namespace ZIDIV
