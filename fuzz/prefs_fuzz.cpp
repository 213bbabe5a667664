// The preferences reader on arbitrary bytes: it must never crash or throw,
// and the values it keeps must write and read back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/prefs/PrefsFile.h"

namespace {

bool Same(const engine::PrefsFile::Value& a, const engine::PrefsFile::Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a)) return std::memcmp(f, &std::get<float>(b), sizeof(float)) == 0;
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::PrefsFile::Parsed parsed =
      engine::PrefsFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.usable) return 0;
  std::string written;
  engine::PrefsFile::Serialize(parsed.values, written);
  const engine::PrefsFile::Parsed back = engine::PrefsFile::Parse(written);
  if (!back.usable || !back.dropped.empty() || back.values.size() != parsed.values.size()) std::abort();
  for (const auto& [key, value] : parsed.values) {
    const auto found = back.values.find(key);
    if (found == back.values.end() || !Same(found->second, value)) std::abort();
  }
  return 0;
}
