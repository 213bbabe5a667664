#pragma once
#include "platform/packages/haptics/HapticType.h"

namespace engine {

// What plays haptics: the phone's engine, or the recording device.
class HapticDevice {
 public:
  virtual ~HapticDevice() = default;
  // Phones without a haptic engine can only buzz.
  virtual bool supportsHaptics() const = 0;
  virtual void Play(HapticType type) = 0;
  virtual void Vibrate() = 0;
};

}  // namespace engine
