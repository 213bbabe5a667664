#pragma once

#include "platform/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// A first touch, as the receiving object sees it: everything names the other side.
// The pointers are good during the callback.
struct Collision {
  GameObject* gameObject = nullptr;  // the other collider's object
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
  Vector3 point;                     // a contact point in world space
  Vector3 normal;                    // from the other side towards the receiver
  Vector3 relativeVelocity;          // the other's velocity minus the receiver's, before the step
};

}  // namespace engine
