#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Bounds.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A shape in the physics world. Without a Rigidbody on its own object it is
// static: it follows its Transform and is never pushed. A solid collider on
// a Rigidbody's object is part of that body. A collider further down the
// Rigidbody's tree, and any trigger, stays its own object that follows its
// Transform; it never touches the body it hangs on, and attachedRigidbody
// names that body. Disabled colliders and those on inactive objects are out
// of the world. The Transform's scale scales the shape.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // The shape's centre in the object's own axes, before scaling.
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);
  // The nearest Rigidbody on this object or above it that is in the world.
  Rigidbody* attachedRigidbody() const;
  // The world box around the shape; empty (at the object) while out of the world.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider();
  // Subclasses call this when their dimensions change.
  void ShapeChanged();
  // The shape for this collider at the given (absolute) world scale, centred on the origin.
  virtual std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const = 0;
  // What MakeShape's shape at that scale is made from (its kind first): colliders
  // of equal keys share one shape.
  using ShapeKey = std::array<float, 4>;
  virtual ShapeKey Key(Vector3 scale) const = 0;
  // Remakes, in its own storage, a shape of this kind at a new scale (as
  // MakeShape would make it); false where this kind cannot.
  virtual bool RemakeShape(btCollisionShape&, Vector3) const { return false; }
  // The radius of the largest sphere inside the scaled shape.
  virtual float InnerRadius(Vector3 scale) const = 0;
  // Controllers stand alone and move only when told.
  virtual bool isController() const { return false; }

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  friend class CharacterController;

  bool isTrigger_ = false;
  Vector3 center_;

  PhysicsWorld* physics_ = nullptr;       // set while in the world
  std::shared_ptr<btCollisionShape> shape_;  // shared with every collider of the same size
  std::unique_ptr<btCollisionObject> object_;  // while standing alone
  Rigidbody* body_ = nullptr;             // the body whose shape holds this one
  Rigidbody* owner_ = nullptr;            // the body above a standing-alone collider
  int slot_ = -1;                         // index among the standing-alone colliders
  int meetSlot_ = -1;                     // put in the tree without a search: its place among those the next push meets
  int layer_ = 0;                         // the layer its filters were made for
  std::uint32_t physicsId_ = 0;
  Vector3 builtScale_{1, 1, 1};
  Vector3 lastPosition_;
  Quaternion lastRotation_;
};

}  // namespace engine
