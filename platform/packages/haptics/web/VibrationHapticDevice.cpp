/*
 * Plays haptics through navigator.vibrate, with patterns taken from VibrationPattern.
 */
#include "platform/packages/haptics/web/VibrationHapticDevice.h"

#include <emscripten.h>

#include <vector>

#include "platform/packages/haptics/VibrationPattern.h"

namespace engine {
namespace {

EM_JS(int, CanVibrate, (), { return typeof navigator.vibrate === 'function' ? 1 : 0; });

// `pattern` is a byte address, while HEAP32 is indexed in 4-byte integers, hence the shift:
// address 1024 becomes index 256. Array.from copies the values out, so the C++ buffer need only
// live until the call returns.
EM_JS(void, VibrateFor, (const int* pattern, int count), {
  if (typeof navigator.vibrate !== 'function' || count <= 0) return;
  navigator.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
});

}  // namespace

bool VibrationHapticDevice::supportsHaptics() const { return CanVibrate() != 0; }

void VibrationHapticDevice::Play(HapticType type) {
  const std::vector<int> pattern = VibrationPattern(type);
  VibrateFor(pattern.data(), static_cast<int>(pattern.size()));
}

void VibrationHapticDevice::Vibrate() {
  const int buzz = kPlainVibrationMilliseconds;
  VibrateFor(&buzz, 1);
}

}  // namespace engine
