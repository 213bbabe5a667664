#pragma once
#include <cstdint>

namespace engine {

class ObjectRegistry;
class World;

// A slot index and the generation the slot had when the object took it.
// A zeroed id is null; a slot's generation advances when it is reused.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool valid() const { return generation != 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

// Base of everything a weak reference can name: scene objects and components.
// Kept small: the loop walks thousands of components a frame.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  ObjectId id() const { return id_; }
  // True from Destroy() until the object goes at the end of the frame.
  bool destroying() const { return destroying_; }

 private:
  friend class ObjectRegistry;
  friend class World;
  ObjectId id_;
  bool destroying_ = false;
};

}  // namespace engine
