/*
 * Gives objects slots, last freed first, and advances the generation on both Add and Remove, so
 * old ids stop matching.
 */
#include "platform/core/ObjectRegistry.h"

namespace engine {

void ObjectRegistry::Add(Object& object) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& slot = slots_[index];
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;  // zero stays the null generation
  slot.object = &object;
  object.id_ = {index, slot.generation};
}

void ObjectRegistry::Remove(Object& object) {
  ObjectId id = object.id_;
  // A second removal fails here, so no slot is freed twice.
  if (Lookup(id) != &object) return;
  Slot& slot = slots_[id.index];
  slot.object = nullptr;
  // First use gives 1, removal 2, reuse 3.
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;
  free_.push_back(id.index);
}

}  // namespace engine
