#pragma once

namespace ZIDIV {

/// The player's switches inside the saved record.
class Settings {
 public:
  bool isVibrationsOn = true;  ///<  haptics play (HapticManager)
  bool isSoundsOn = true;  ///<  sound effects play (SoundManager)
};

}  // namespace ZIDIV
