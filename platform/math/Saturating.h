#pragma once
#include <limits>
#include <type_traits>

namespace engine {

// a + b, stopping at the type's largest or smallest value instead of
// wrapping: a balance or a level number that wraps throws the player's
// progress away.
template <class Int>
constexpr Int SaturatingAdd(Int a, Int b) {
  static_assert(std::is_integral_v<Int> && std::is_signed_v<Int>);
  Int sum{};
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

template <class Int>
constexpr Int SaturatingSubtract(Int a, Int b) {
  static_assert(std::is_integral_v<Int> && std::is_signed_v<Int>);
  Int difference{};
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

}  // namespace engine
