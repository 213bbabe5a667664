#pragma once
#include <memory>
#include <string_view>

#include "platform/core/System.h"
#include "platform/packages/haptics/HapticType.h"

namespace engine {

class HapticDevice;
class RecordingHapticDevice;

// Plays haptic patterns on a device. Starts with the recording device; a
// phone build puts its own in place.
class Haptics : public System {
 public:
  explicit Haptics(World& world);
  ~Haptics() override;

  // Plays the pattern now. On a device without haptics nothing is felt
  // unless a plain vibration is allowed in its place. True when something played.
  bool Play(HapticType type, bool fallbackToVibration = false);
  // By name (see HapticTypeFromName); an unknown name is logged and plays nothing.
  bool Play(std::string_view patternName, bool fallbackToVibration = false);

  void SetDevice(std::unique_ptr<HapticDevice> device);
  HapticDevice& device() { return *device_; }
  // The recording device, or null when another device is in place.
  RecordingHapticDevice* recording() const;

 private:
  std::unique_ptr<HapticDevice> device_;
};

}  // namespace engine
