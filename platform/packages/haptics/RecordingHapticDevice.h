#pragma once
#include <vector>

#include "platform/packages/haptics/HapticDevice.h"

namespace engine {

struct PlayedHaptic {
  HapticType type = HapticType::None;
  bool vibration = false;  // a plain buzz in place of the pattern
};

// The headless device: it plays nothing and remembers what would have been felt.
class RecordingHapticDevice : public HapticDevice {
 public:
  bool supportsHaptics() const override { return supportsHaptics_; }
  void SetSupportsHaptics(bool supports) { supportsHaptics_ = supports; }
  void Play(HapticType type) override;
  void Vibrate() override;

  const std::vector<PlayedHaptic>& played() const { return played_; }
  void Clear() { played_.clear(); }

 private:
  std::vector<PlayedHaptic> played_;
  bool supportsHaptics_ = true;
};

}  // namespace engine
