/*
 * Turns a radius, a height and an axis into a Bullet capsule; MakeShape, Key and InnerRadius all
 * take their numbers from Scaled, so a shape and the key it is shared under agree.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/physics/BulletBridge.h"

namespace engine {

using namespace physics_detail;

void CapsuleCollider::SetRadius(float radius) {
  radius_ = std::fabs(radius);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = std::fabs(height);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

namespace {

// The scaled radius (largest of the two cross axes) and height (the capsule's own axis).
void Scaled(float radius, float height, int axis, Vector3 scale, float& r, float& h) {
  const float along = scale[axis];
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  r = radius * across;
  // The defaults (radius 0.5, height 2, axis y) scaled by (3, 1, 1) give r 1.5 and raise h from 2
  // to 3, a sphere.
  h = std::max(height * along, 2.f * r);
}

}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vector3 scale) const {
  float r, h;
  Scaled(radius_, height_, direction_, scale, r, h);
  return std::unique_ptr<btCollisionShape>(MakeCapsule(r, h, direction_));
}

Collider::ShapeKey CapsuleCollider::Key(Vector3 scale) const {
  float r, h;
  Scaled(radius_, height_, direction_, scale, r, h);
  // CharacterController files its capsules under kind 3 too, so an upright one of equal size
  // shares its shape.
  return {3, r, h, float(direction_)};
}

float CapsuleCollider::InnerRadius(Vector3 scale) const {
  float r, h;
  Scaled(radius_, height_, direction_, scale, r, h);
  return r;
}

}  // namespace engine
