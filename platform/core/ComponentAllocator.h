#pragma once
#include <cstddef>

namespace engine {

// Components come from size-classed slabs, so components made one after
// another sit side by side in memory and the loop's walk over them stays in
// cache. Main thread only, like everything in the world.
class ComponentAllocator {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* p, std::size_t size) noexcept;
  static constexpr std::size_t kMaxPooledSize = 512;
};

}  // namespace engine
