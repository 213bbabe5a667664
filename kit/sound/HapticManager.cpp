/*
 * Gates device haptics on the saved vibration switch, and the repeating form also on game time,
 * before passing the pattern to the world's haptics service.
 */
#include "kit/sound/HapticManager.h"

#include "kit/save/SaveManager.h"
#include "platform/core/World.h"
#include "platform/packages/haptics/Haptics.h"

namespace ZIDIV {

void HapticManager::CallHaptic(engine::World& world, Haptic::HapticTypes _hapticType) {
  if (!SaveManager::saveContainer.settings.isVibrationsOn) return;
  world.service<engine::Haptics>().Play(_hapticType,
                                        /*fallbackToVibration=*/false);
}

void HapticManager::CallHapticOnRepeat(engine::World& world, Haptic::HapticTypes _hapticType, float repeatDelay) {
  const float now = static_cast<float>(world.time().time());
  // With a last use at 2 s and a delay of 0.5 s, a call at exactly 2.5 s is still refused.
  if (!(now > lastTimeUsed + repeatDelay)) return;
  lastTimeUsed = now;
  CallHaptic(world, _hapticType);
}

}  // namespace ZIDIV
