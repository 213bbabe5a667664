/*
 * Gives the pulse and pause lengths for a haptic type, beginning with a pulse.
 */
#include "platform/packages/haptics/VibrationPattern.h"

namespace engine {

std::vector<int> VibrationPattern(HapticType type) {
  switch (type) {
    case HapticType::Selection: return {8};
    case HapticType::LightImpact: return {15};
    case HapticType::MediumImpact: return {30};
    case HapticType::HeavyImpact: return {50};
    case HapticType::Success: return {20, 70, 20};
    case HapticType::Warning: return {40, 90, 40};
    // Three pulses of 50 and two gaps of 60 make 270 milliseconds in all.
    case HapticType::Failure: return {50, 60, 50, 60, 50};
    case HapticType::None: break;
  }
  return {};
}

}  // namespace engine
