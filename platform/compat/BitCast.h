#pragma once
#include <type_traits>

namespace engine {

// std::bit_cast, which the browser build's C++ library lacks; both compilers
// offer the builtin it is made of.
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "BitCast needs types of one size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  return __builtin_bit_cast(To, from);
}

}  // namespace engine
