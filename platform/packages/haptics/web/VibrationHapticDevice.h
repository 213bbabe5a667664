#pragma once
#include "platform/packages/haptics/HapticDevice.h"

namespace engine {

// Haptics through the browser's vibration, where it has one (phones'
// browsers mostly do; where it has none, nothing is felt).
class VibrationHapticDevice : public HapticDevice {
 public:
  bool supportsHaptics() const override;
  void Play(HapticType type) override;
  void Vibrate() override;
};

}  // namespace engine
