#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace engine {

// Marks a static object as geometry of the navigation mesh: a box (size and
// centre in the object's local space; a zero height makes a plane) that is
// either walked on (the ground, its top faces) or walked around (an
// obstacle: nothing on or under it is walkable). Read once, when
// NavMeshSystem::Build runs; moving it afterwards changes nothing.
class NavMeshSource : public Component {
 public:
  enum class Kind { Walkable, Obstacle };

  NavMeshSource() = default;
  NavMeshSource(Vector3 size, Kind kind, Vector3 center = Vector3::zero())
      : size_(size), center_(center), kind_(kind) {}

  Vector3 size() const { return size_; }
  void SetSize(Vector3 size) { size_ = size; }
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center) { center_ = center; }
  Kind kind() const { return kind_; }
  void SetKind(Kind kind) { kind_ = kind; }
  bool walkable() const { return kind_ == Kind::Walkable; }

  // The box's eight corners in world space (x fastest, then y, then z).
  void WorldCorners(Vector3 (&corners)[8]) const;

 private:
  Vector3 size_{1.f, 1.f, 1.f};
  Vector3 center_;
  Kind kind_ = Kind::Walkable;
};

}  // namespace engine
