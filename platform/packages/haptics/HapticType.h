#pragma once
#include <optional>
#include <string_view>

namespace engine {

// The device patterns, numbered as the phone platforms number them. None plays nothing.
enum class HapticType {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  None = 7,
};

std::string_view HapticTypeName(HapticType type);
// The enumerator's own name ("LightImpact"), or a short one: "light",
// "medium", "heavy", "selection", "success", "warning", "failure", "none".
std::optional<HapticType> HapticTypeFromName(std::string_view name);

}  // namespace engine
