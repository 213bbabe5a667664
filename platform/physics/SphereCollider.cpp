/*
 * Gives the collider base a Bullet sphere whose radius is floored at kSmallestExtent alike in a
 * new shape, a reshaped one and the key, so the three agree for the same scale.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/BulletBridge.h"

namespace engine {

using namespace physics_detail;

void SphereCollider::SetRadius(float radius) {
  radius_ = std::fabs(radius);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vector3 scale) const {
  return std::make_unique<btSphereShape>(AtLeast(InnerRadius(scale), kSmallestExtent));
}

// False means the shape is of another type and was left unchanged.
bool SphereCollider::RemakeShape(btCollisionShape& shape, Vector3 scale) const {
  if (shape.getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;
  static_cast<btSphereShape&>(shape).setUnscaledRadius(AtLeast(InnerRadius(scale), kSmallestExtent));
  return true;
}

Collider::ShapeKey SphereCollider::Key(Vector3 scale) const {
  return {2, AtLeast(InnerRadius(scale), kSmallestExtent), 0, 0};
}

float SphereCollider::InnerRadius(Vector3 scale) const { return radius_ * std::max({scale.x, scale.y, scale.z}); }

}  // namespace engine
