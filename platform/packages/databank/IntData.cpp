#include "platform/packages/databank/IntData.h"

#include <cstdint>

namespace engine {

void IntData::Add(int amount) {
  // Unsigned arithmetic wraps where signed overflow would be undefined.
  const auto sum = static_cast<std::uint32_t>(value()) + static_cast<std::uint32_t>(amount);
  SetValue(static_cast<int>(sum));
}

}  // namespace engine
