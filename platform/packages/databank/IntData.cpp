/*
 * Adds with a saturating sum and sets the result, so observers hear even an unchanged total.
 */
#include "platform/packages/databank/IntData.h"

#include "platform/math/Saturating.h"

namespace engine {

void IntData::Add(int amount) { SetValue(SaturatingAdd(value(), amount)); }

}  // namespace engine
