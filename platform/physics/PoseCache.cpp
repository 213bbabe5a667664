#include "platform/physics/PoseCache.h"

#include "platform/core/Transform.h"
#include "platform/physics/BulletBridge.h"

namespace engine::physics_detail {

void PoseCache::WorldPose(const Transform& t, Vector3& p, Quaternion& q, Vector3& s) {
  // Up from t to the nearest of it and its ancestors already placed.
  const Transform* path[kDepth];
  int count = 0;
  int known = -1;
  for (const Transform* at = &t; at; at = at->parent()) {
    for (int i = size_ - 1; i >= 0 && known < 0; --i)
      if (chain_[i].transform == at) known = i;
    if (known >= 0) break;
    if (count == kDepth) {  // deeper than the cache keeps
      size_ = 0;
      physics_detail::WorldPose(t, p, q, s);
      return;
    }
    path[count++] = at;
  }
  // The chain keeps what lies above; below, each step is composed as WorldPose does,
  // in locals: built up through the callers' variables, each step would wait
  // on the stores of the one before.
  size_ = known + 1;
  Vector3 position, scale;
  Quaternion rotation;
  if (known >= 0) {
    position = chain_[known].position;
    rotation = chain_[known].rotation;
    scale = chain_[known].scale;
  }
  for (int i = count - 1; i >= 0; --i) {
    const Transform& at = *path[i];
    if (i == count - 1 && known < 0) {  // the root
      position = at.localPosition();
      rotation = at.localRotation();
      scale = at.localScale();
    } else {
      position = position + rotation * Vector3::Scale(scale, at.localPosition());
      rotation = rotation * at.localRotation();
      scale = Vector3::Scale(scale, at.localScale());
    }
    if (size_ < kDepth) chain_[size_++] = {&at, position, rotation, scale};
  }
  p = position;
  q = rotation;
  s = scale;
}

}  // namespace engine::physics_detail
