#pragma once
// Conversions and helpers shared by the physics sources; not for use outside platform/physics.
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine::physics_detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

inline Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Placement and scale of a Transform in one walk up the hierarchy.
inline void WorldPose(const Transform& t, Vector3& position, Quaternion& rotation, Vector3& scale) {
  t.GetWorldPose(position, rotation, scale);
}

// The object's placement moved by an offset in its own (scaled) frame.
inline btTransform Compose(Vector3 position, Quaternion rotation, Vector3 offset) {
  return btTransform(ToBt(rotation), ToBt(position + rotation * offset));
}

// Shapes keep a small margin: Bullet's default would round a 0.1-unit box into a ball.
inline float MarginFor(float smallestHalfExtent) { return std::clamp(smallestHalfExtent * 0.2f, 0.0005f, 0.04f); }
inline float AtLeast(float v, float floor) { return v > floor ? v : floor; }
constexpr float kSmallestExtent = 1e-4f;

// An upright-in-its-axis capsule of total height `height` (caps included).
inline btCollisionShape* MakeCapsule(float radius, float height, int axis) {
  radius = AtLeast(radius, kSmallestExtent);
  const float cylinder = std::max(0.f, height - 2.f * radius);
  switch (axis) {
    case 0: return new btCapsuleShapeX(radius, cylinder);
    case 2: return new btCapsuleShapeZ(radius, cylinder);
    default: return new btCapsuleShape(radius, cylinder);
  }
}

// The broadphase's lists of boxes by the step they last moved in, as it links them.
inline void Unlink(btDbvtProxy& proxy, btDbvtProxy*& list) {
  if (proxy.links[0])
    proxy.links[0]->links[1] = proxy.links[1];
  else
    list = proxy.links[1];
  if (proxy.links[1]) proxy.links[1]->links[0] = proxy.links[0];
}
inline void Link(btDbvtProxy& proxy, btDbvtProxy*& list) {
  proxy.links[0] = nullptr;
  proxy.links[1] = list;
  if (list) list->links[0] = &proxy;
  list = &proxy;
}

}  // namespace engine::physics_detail
