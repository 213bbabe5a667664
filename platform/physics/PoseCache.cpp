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
  // The chain keeps what lies above; below, each step is composed as WorldPose does.
  size_ = known + 1;
  if (known >= 0) {
    p = chain_[known].position;
    q = chain_[known].rotation;
    s = chain_[known].scale;
  }
  for (int i = count - 1; i >= 0; --i) {
    const Transform& at = *path[i];
    if (i == count - 1 && known < 0) {  // the root
      p = at.localPosition();
      q = at.localRotation();
      s = at.localScale();
    } else {
      p = p + q * Vector3::Scale(s, at.localPosition());
      q = q * at.localRotation();
      s = Vector3::Scale(s, at.localScale());
    }
    if (size_ < kDepth) chain_[size_++] = {&at, p, q, s};
  }
}

}  // namespace engine::physics_detail
