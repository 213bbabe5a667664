#include "platform/physics/BoxCollider.h"

#include "platform/physics/BulletBridge.h"

namespace engine {

using namespace physics_detail;

void BoxCollider::SetSize(Vector3 size) {
  size_ = Abs(size);
  ShapeChanged();
}

namespace {

btVector3 HalfExtents(Vector3 size, Vector3 scale) {
  const Vector3 half = Vector3::Scale(size, scale) * 0.5f;
  return {AtLeast(half.x, kSmallestExtent), AtLeast(half.y, kSmallestExtent), AtLeast(half.z, kSmallestExtent)};
}

// The box keeps its outer size when its margin changes.
void SetBoxMargin(btBoxShape& box, const btVector3& h) { box.setMargin(MarginFor(std::min({h.x(), h.y(), h.z()}))); }

}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vector3 scale) const {
  const btVector3 h = HalfExtents(size_, scale);
  auto box = std::make_unique<btBoxShape>(h);
  SetBoxMargin(*box, h);
  return box;
}

bool BoxCollider::RemakeShape(btCollisionShape& shape, Vector3 scale) const {
  if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  // Built again where it lies: whoever holds the shape (its body, out of the world meanwhile) keeps it.
  auto& box = static_cast<btBoxShape&>(shape);
  const btVector3 h = HalfExtents(size_, scale);
  box.~btBoxShape();
  new (&box) btBoxShape(h);
  SetBoxMargin(box, h);
  return true;
}

Collider::ShapeKey BoxCollider::Key(Vector3 scale) const {
  const Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
  return {1, AtLeast(half.x, kSmallestExtent), AtLeast(half.y, kSmallestExtent), AtLeast(half.z, kSmallestExtent)};
}

float BoxCollider::InnerRadius(Vector3 scale) const {
  const Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
  return std::min({half.x, half.y, half.z});
}

}  // namespace engine
