#pragma once
#include <vector>

#include "platform/packages/haptics/HapticType.h"

namespace engine {

// A haptic pattern as a plain vibration motor can give it: on, off, on...
// in milliseconds (what a browser's vibration takes). Impacts are one pulse
// whose length grows with their weight; notifications are pulses with
// gaps (two for success, three for failure). None is empty.
std::vector<int> VibrationPattern(HapticType type);

// A plain buzz, as a phone gives one without a haptic engine.
constexpr int kPlainVibrationMilliseconds = 400;

}  // namespace engine
