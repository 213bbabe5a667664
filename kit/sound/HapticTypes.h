#pragma once

namespace ZIDIV::Haptic {

// Numbered as the haptics library numbers its patterns; passed on unchanged.
enum class HapticTypes {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  None = 7,
};

}  // namespace ZIDIV::Haptic
