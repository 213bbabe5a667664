#include "platform/render/backend/RenderPose.h"

#include <array>

#include "platform/core/Transform.h"

namespace engine {

RenderPose RenderPose::Of(const Transform& transform) {
  // Parents first, each placing its child as the transform's getters do.
  // Only local poses are read: the getters may keep what they compose, and
  // helper threads take render poses while the main thread reads others.
  std::array<const Transform*, 32> chain{};
  std::size_t depth = 0;
  const Transform* above = &transform;
  for (; above && depth < chain.size(); above = above->parent()) chain[depth++] = above;
  RenderPose pose;
  std::size_t i = depth;
  if (above) {
    pose = Of(*above);  // deeper than the walk keeps room for: the part above first
  } else {
    --i;
    pose.position = chain[i]->localPosition();
    pose.rotation = chain[i]->localRotation();
    pose.scale = chain[i]->localScale();
  }
  while (i-- > 0) {
    const Transform& t = *chain[i];
    pose.position = pose.position + pose.rotation * Vector3::Scale(pose.scale, t.localPosition());
    pose.rotation = pose.rotation * t.localRotation();
    pose.scale = Vector3::Scale(pose.scale, t.localScale());
  }
  return pose;
}

}  // namespace engine
