#pragma once
#include <vector>

#include "platform/core/Object.h"

namespace engine {

// The slot table behind weak references: index + generation, so a stale
// reference is detected, never followed.
class ObjectRegistry {
 public:
  void Add(Object& object);
  void Remove(Object& object);
  Object* Lookup(ObjectId id) const {
    if (!id.valid() || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  std::size_t liveCount() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace engine
