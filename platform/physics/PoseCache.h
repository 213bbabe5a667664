#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {
class Transform;
}

namespace engine::physics_detail {

// World placements of the transforms the last pose was built from, root
// first. A crowd's bodies come one part after another, and the next part
// shares most of the last one's ancestors: their placements are reused
// rather than composed again from the root. Valid while no transform moves
// (one push of the physics world); Clear() before each.
class PoseCache {
 public:
  void Clear() { size_ = 0; }
  // As physics_detail::WorldPose, to the bit.
  void WorldPose(const Transform& t, Vector3& position, Quaternion& rotation, Vector3& scale);

 private:
  struct Entry {
    const Transform* transform;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  static constexpr int kDepth = 12;
  Entry chain_[kDepth];
  int size_ = 0;
};

}  // namespace engine::physics_detail
