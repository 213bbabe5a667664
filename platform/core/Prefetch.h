#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// Asks for every cache line of [object, object + bytes): a pass over a crowd
// fetches what it reads a few entries ahead, since the entries lie all over the heap.
inline void PrefetchLines(const void* object, std::size_t bytes) {
  if (!object) return;
  const auto at = reinterpret_cast<std::uintptr_t>(object);
  for (std::uintptr_t line = at & ~std::uintptr_t(63); line < at + bytes; line += 64)
    __builtin_prefetch(reinterpret_cast<const void*>(line));
}

}  // namespace engine
