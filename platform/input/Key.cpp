/*
 * Maps keys to names and back through one table indexed by the enum's value: KeyName indexes it,
 * KeyFromName searches it.
 */
#include "platform/input/Key.h"

#include <array>

namespace engine {
namespace {

constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Space",  "Escape", "Return", "Backspace", "Tab",    "Up",     "Down",   "Left",   "Right",
    "A",      "B",      "C",      "D",         "E",      "F",      "G",      "H",      "I",
    "J",      "K",      "L",      "M",         "N",      "O",      "P",      "Q",      "R",
    "S",      "T",      "U",      "V",         "W",      "X",      "Y",      "Z",      "Alpha0",
    "Alpha1", "Alpha2", "Alpha3", "Alpha4",    "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1",     "F2",     "F3",     "F4",        "F5",     "F6",     "F7",     "F8",     "F9",
    "F10",    "F11",    "F12",
};
// Catches a key added to the enum without a name, as the array would then end in an empty entry.
// Two names swapped in the middle would still compile.
static_assert(kNames.back() == "F12", "the name table follows the enum");

}  // namespace

std::string_view KeyName(Key key) {
  const int index = static_cast<int>(key);
  // Key::Count and values cast from outside the enum get an empty view.
  if (index < 0 || index >= kKeyCount) return {};
  return kNames[static_cast<size_t>(index)];
}

std::optional<Key> KeyFromName(std::string_view name) {
  for (int i = 0; i < kKeyCount; ++i) {
    // Case matters: "space" finds nothing.
    if (kNames[static_cast<size_t>(i)] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

}  // namespace engine
