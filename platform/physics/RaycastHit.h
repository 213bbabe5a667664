#pragma once

#include "platform/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a ray cast found. The pointers are good for the frame of the cast;
// hold a Ref to keep one longer.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.f;
  Collider* collider = nullptr;

  // The collider's own object and transform; null when nothing was hit.
  GameObject* gameObject() const;
  Transform* transform() const;
  // The body the collider belongs to, if any.
  Rigidbody* rigidbody() const;
};

}  // namespace engine
