/*
 * Logs calls in order; a buzz is stored as None with the vibration flag set.
 */
#include "platform/packages/haptics/RecordingHapticDevice.h"

namespace engine {

void RecordingHapticDevice::Play(HapticType type) { played_.push_back({type, false}); }

void RecordingHapticDevice::Vibrate() { played_.push_back({HapticType::None, true}); }

}  // namespace engine
