#pragma once
#include "kit/sound/HapticTypes.h"

namespace engine {
class World;
}

namespace ZIDIV {

/// Device haptics, when the player has vibrations on in the saved record.
/// The world names the device and the game clock.
class HapticManager {
 public:
  HapticManager() = delete;

  /// Game time in seconds when CallHapticOnRepeat last let a haptic through.
  static inline float lastTimeUsed = 0;

  /// Plays the pattern on the world's haptics device at once, unless the saved record has vibrations off.
  static void CallHaptic(engine::World& world, Haptic::HapticTypes _hapticType);
  /// At most once per repeatDelay seconds of game time; the delay is kept
  /// also while vibrations are off.
  static void CallHapticOnRepeat(engine::World& world, Haptic::HapticTypes _hapticType, float repeatDelay);
};

}  // namespace ZIDIV
