#include "platform/physics/BodyPool.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <new>

namespace engine {

namespace {

constexpr std::size_t kLine = 64;
// Whole cache lines a body, so that no two bodies share one.
constexpr std::size_t kRoom = (sizeof(btRigidBody) + kLine - 1) / kLine * kLine;
constexpr std::size_t kRoomsPerSlab = 64;

}  // namespace

BodyPool::~BodyPool() {
  for (void* slab : slabs_) ::operator delete(slab, std::align_val_t(kLine));
}

void* BodyPool::Allocate() {
  if (!free_.empty()) {
    void* room = free_.back();
    free_.pop_back();
    return room;
  }
  if (slabs_.empty() || used_ == kRoomsPerSlab) {
    // Room on the free list for every room there is, so that Free never allocates;
    // both lists grow by doubling, so that a crowd's thousand slabs copy each a few times, not a thousand.
    const std::size_t rooms = (slabs_.size() + 1) * kRoomsPerSlab;
    if (free_.capacity() < rooms) free_.reserve(std::max(rooms, 2 * free_.capacity()));
    if (slabs_.size() == slabs_.capacity()) slabs_.reserve(2 * slabs_.size() + 1);
    slabs_.push_back(::operator new(kRoom * kRoomsPerSlab, std::align_val_t(kLine)));
    used_ = 0;
  }
  return static_cast<char*>(slabs_.back()) + kRoom * used_++;
}

void BodyPool::Free(void* room) noexcept { free_.push_back(room); }

}  // namespace engine
