/*
 * Translates haptic types to names and back by scanning one shared table.
 */
#include "platform/packages/haptics/HapticType.h"

#include <array>
#include <utility>

namespace engine {

namespace {

struct Names {
  HapticType type;
  std::string_view name;
  std::string_view shortName;
};

// Lookup by name tries both text columns, so "LightImpact" and "light" give the same type. Case
// matters: "LIGHT" finds nothing. A new enumerator needs a row here, or it reads as "Unknown" and
// cannot be found by name.
constexpr std::array<Names, 8> kNames{{
    {HapticType::Selection, "Selection", "selection"},
    {HapticType::Success, "Success", "success"},
    {HapticType::Warning, "Warning", "warning"},
    {HapticType::Failure, "Failure", "failure"},
    {HapticType::LightImpact, "LightImpact", "light"},
    {HapticType::MediumImpact, "MediumImpact", "medium"},
    {HapticType::HeavyImpact, "HeavyImpact", "heavy"},
    {HapticType::None, "None", "none"},
}};

}  // namespace

std::string_view HapticTypeName(HapticType type) {
  for (const Names& entry : kNames)
    if (entry.type == type) return entry.name;
  return "Unknown";
}

std::optional<HapticType> HapticTypeFromName(std::string_view name) {
  for (const Names& entry : kNames)
    if (entry.name == name || entry.shortName == name) return entry.type;
  return std::nullopt;
}

}  // namespace engine
