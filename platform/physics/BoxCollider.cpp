#include "platform/physics/BoxCollider.h"

#include "platform/physics/BulletBridge.h"

namespace engine {

using namespace physics_detail;

void BoxCollider::SetSize(Vector3 size) {
  size_ = Abs(size);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vector3 scale) const {
  const Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
  const btVector3 h(AtLeast(half.x, kSmallestExtent), AtLeast(half.y, kSmallestExtent), AtLeast(half.z, kSmallestExtent));
  auto box = std::make_unique<btBoxShape>(h);
  // The box keeps its outer size when its margin changes.
  box->setMargin(MarginFor(std::min({h.x(), h.y(), h.z()})));
  return box;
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
