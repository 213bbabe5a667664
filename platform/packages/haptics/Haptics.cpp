/*
 * Sends a pattern, given by type or by name, to the device in place. The overload taking a name
 * resolves it and hands over to the one taking a type, which chooses between the pattern, a plain
 * vibration and nothing.
 */
#include "platform/packages/haptics/Haptics.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/packages/haptics/HapticDevice.h"
#include "platform/packages/haptics/RecordingHapticDevice.h"

namespace engine {

Haptics::Haptics(World& world) : System(world), device_(std::make_unique<RecordingHapticDevice>()) {}

Haptics::~Haptics() = default;

bool Haptics::Play(HapticType type, bool fallbackToVibration) {
  // Checked before the device is asked, so None does not turn into a buzz when the fallback is
  // allowed.
  if (type == HapticType::None) return false;
  if (device_->supportsHaptics()) {
    device_->Play(type);
    return true;
  }
  if (!fallbackToVibration) return false;
  device_->Vibrate();
  return true;
}

bool Haptics::Play(std::string_view patternName, bool fallbackToVibration) {
  const std::optional<HapticType> type = HapticTypeFromName(patternName);
  if (!type) {
    Log::Warning("Haptics: no pattern named '" + std::string(patternName) + "'; nothing played");
    return false;
  }
  return Play(*type, fallbackToVibration);
}

void Haptics::SetDevice(std::unique_ptr<HapticDevice> device) {
  // Null brings in a new recording device, so device_ stays non-null and Play can use it
  // unchecked.
  device_ = device ? std::move(device) : std::make_unique<RecordingHapticDevice>();
}

RecordingHapticDevice* Haptics::recording() const { return dynamic_cast<RecordingHapticDevice*>(device_.get()); }

}  // namespace engine
