#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class Transform;

// An object's world position, rotation and lossy scale worked out in one
// walk down from its root: the transform's own getters each walk up its
// parents again, once for every level, which a frame drawing a thousand
// jointed parts pays for several times over.
struct RenderPose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale{1, 1, 1};

  // The same as the transform's position(), rotation() and lossyScale().
  static RenderPose Of(const Transform& transform);
  Vector3 right() const { return rotation * Vector3::right(); }
  Vector3 up() const { return rotation * Vector3::up(); }
  Vector3 forward() const { return rotation * Vector3::forward(); }
};

}  // namespace engine
