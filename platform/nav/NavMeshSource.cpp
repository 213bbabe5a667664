/*
 * Turns the local box into eight world corners: index bits 1, 2 and 4 pick the positive x, y and z
 * side, so corner 5 is +x, -y, +z.
 */
#include "platform/nav/NavMeshSource.h"

#include "platform/core/Transform.h"

namespace engine {

void NavMeshSource::WorldCorners(Vector3 (&corners)[8]) const {
  const Vector3 half = size_ * 0.5f;
  const Transform& t = transform();
  for (int i = 0; i < 8; ++i) {
    const Vector3 local{center_.x + ((i & 1) ? half.x : -half.x), center_.y + ((i & 2) ? half.y : -half.y),
                        center_.z + ((i & 4) ? half.z : -half.z)};
    corners[i] = t.TransformPoint(local);
  }
}

}  // namespace engine
