#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// Room for Bullet's rigid bodies, a slab at a time, so that the bodies a scene
// makes one after another lie side by side: the step's walks over every body
// (Bullet's own among them) then stay in cache. Shared by the physics world
// and every body taken from it, so either may go first.
class BodyPool {
 public:
  BodyPool() = default;
  ~BodyPool();
  BodyPool(const BodyPool&) = delete;
  BodyPool& operator=(const BodyPool&) = delete;

  void* Allocate();  // room for one btRigidBody
  void Free(void* room) noexcept;

 private:
  std::vector<void*> slabs_;
  std::vector<void*> free_;  // freed rooms, the latest reused first
  std::size_t used_ = 0;     // rooms handed out of the newest slab
};

}  // namespace engine
