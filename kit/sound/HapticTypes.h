#pragma once
#include "platform/packages/haptics/HapticType.h"

namespace ZIDIV::Haptic {

/// The kit's name for the device patterns: the same numbers, passed on unchanged.
using HapticTypes = engine::HapticType;

}  // namespace ZIDIV::Haptic
