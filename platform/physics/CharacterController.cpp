/*
 * Walks an upright capsule through the world by sweeping it and sliding it along what it hits.
 * SimpleMove builds a motion from the speed and a running fall speed and hands it to Move. Move's
 * sweeps set grounded_, which the next SimpleMove reads to end the fall.
 */
#include "platform/physics/CharacterController.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

void CharacterController::SetRadius(float radius) {
  radius_ = std::fabs(radius);
  ShapeChanged();
}

void CharacterController::SetHeight(float height) {
  height_ = std::fabs(height);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CharacterController::MakeShape(Vector3 scale) const {
  const float r = radius_ * std::max(scale.x, scale.z);
  return std::unique_ptr<btCollisionShape>(MakeCapsule(r, std::max(height_ * scale.y, 2.f * r), 1));
}

Collider::ShapeKey CharacterController::Key(Vector3 scale) const {
  const float r = radius_ * std::max(scale.x, scale.z);
  return {3, r, std::max(height_ * scale.y, 2.f * r), 1};
}

float CharacterController::InnerRadius(Vector3 scale) const { return radius_ * std::max(scale.x, scale.z); }

bool CharacterController::Move(Vector3 motion) {
  if (!physics_ || slot_ < 0) return false;  // disabled or inactive: it stays put
  Transform& t = transform();
  Vector3 p, s;
  Quaternion q;
  WorldPose(t, p, q, s);
  const Vector3 start = p + q * Vector3::Scale(center(), s);
  // A unit normal's y is the cosine of the surface's tilt, so a limit of 45 degrees takes normals
  // down to about 0.707 as ground.
  const float groundCos = std::cos(slopeLimit_ * Mathf::Deg2Rad);
  Vector3 at = start;
  Vector3 remaining = motion;
  bool hitAnything = false;
  grounded_ = false;
  // Collide and slide: each hit takes away the part of the motion that goes into the surface.
  for (int pass = 0; pass < 4 && remaining.sqrMagnitude() > 1e-12f; ++pass) {
    float fraction = 1.f;
    Vector3 normal;
    if (!physics_->ControllerSweep(*this, at, at + remaining, fraction, normal)) {
      at += remaining;
      break;
    }
    hitAnything = true;
    if (normal.y >= groundCos) grounded_ = true;
    const float length = remaining.magnitude();
    // Stops a skin short: a hit halfway along 1 unit with a 0.01 skin travels 0.49 and leaves
    // 0.51. Already closer than the skin, it stays put rather than backing off.
    const float travel = std::max(0.f, fraction * length - skinWidth_);
    at += remaining * (travel / length);
    remaining = remaining * (1.f - travel / length);
    const float into = Vector3::Dot(remaining, normal);
    // Only the part going into the surface is dropped: (0.3, -0.4, 0) on flat ground becomes (0.3,
    // 0, 0).
    if (into < 0.f) remaining -= normal * into;
  }
  if (!grounded_) {
    // Resting a skin's width above the ground still counts as standing on it.
    float fraction = 1.f;
    Vector3 normal;
    const Vector3 probe = at + Vector3::down() * (2.f * skinWidth_);
    if (physics_->ControllerSweep(*this, at, probe, fraction, normal) && normal.y >= groundCos) grounded_ = true;
  }
  const Vector3 moved = at - start;
  const float dt = world().time().deltaTime();
  velocity_ = dt > 0.f ? moved / dt : Vector3::zero();
  t.SetPosition(p + moved);
  // Bullet's object takes the new pose now instead of at the next push.
  physics_->PlaceStandalone(*this, p + moved, q, s);
  return hitAnything;
}

bool CharacterController::SimpleMove(Vector3 speed) {
  if (!physics_ || slot_ < 0) return false;
  const float dt = world().time().deltaTime();
  // Gravity is still added after this reset, so a grounded controller presses down a little at
  // each call and Move can find the ground again.
  if (grounded_) fallSpeed_ = 0.f;
  fallSpeed_ += physics_->gravity().y * dt;
  Move({speed.x * dt, fallSpeed_ * dt, speed.z * dt});
  return grounded_;
}

}  // namespace engine
