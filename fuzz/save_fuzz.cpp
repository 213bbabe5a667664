// The save-file reader on arbitrary bytes: it must never crash, and what it
// accepts must write and read back to the same record.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string_view>

#include "kit/save/SaveContainer.h"

namespace {

// Compares bits rather than values: a NaN that comes back with the same bits counts as equal, and
// 0 and -0 count as different, where == would say the opposite in both cases.
bool SameFloat(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Compares field by field, so a field added to SaveContainer needs its own term here to be checked
// by value.
bool SameRecord(const ZIDIV::SaveContainer& a, const ZIDIV::SaveContainer& b) {
  return a.appVersion == b.appVersion && a.noads == b.noads && a.isGdprAccepted == b.isGdprAccepted &&
         a.listenToGdprEvent == b.listenToGdprEvent && a.isFirstLaunch == b.isFirstLaunch &&
         a.settings.isVibrationsOn == b.settings.isVibrationsOn && a.settings.isSoundsOn == b.settings.isSoundsOn &&
         a.progression.highScore == b.progression.highScore && a.progression.coins == b.progression.coins &&
         a.progression.level == b.progression.level &&
         SameFloat(a.progression.levelDuration, b.progression.levelDuration);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::optional<ZIDIV::SaveContainer> record = ZIDIV::SaveContainer::Parse(bytes);
  // Refused input is a normal outcome; only an accepted record has to survive the round trip.
  if (!record) return 0;
  const std::string written = record->Serialize();
  std::string error;
  std::optional<ZIDIV::SaveContainer> back = ZIDIV::SaveContainer::Parse(written, &error);
  // The order matters: back is dereferenced only once it is known to hold a record. The second
  // text must also match the first exactly.
  if (!back || !SameRecord(*record, *back) || back->Serialize() != written) {
    std::fprintf(stderr, "round trip changed the record: %s\n%s\n", error.c_str(), written.c_str());
    std::abort();
  }
  return 0;
}
