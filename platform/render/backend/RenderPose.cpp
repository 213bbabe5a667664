#include "platform/render/backend/RenderPose.h"

#include <array>

#include "platform/core/Transform.h"

namespace engine {

RenderPose RenderPose::Of(const Transform& transform) {
  // Parents first, each placing its child as the transform's getters do.
  std::array<const Transform*, 32> chain{};
  std::size_t depth = 0;
  for (const Transform* t = &transform; t; t = t->parent()) {
    if (depth == chain.size()) return {transform.position(), transform.rotation(), transform.lossyScale()};
    chain[depth++] = t;
  }
  RenderPose pose;
  pose.position = chain[depth - 1]->localPosition();
  pose.rotation = chain[depth - 1]->localRotation();
  pose.scale = chain[depth - 1]->localScale();
  for (std::size_t i = depth - 1; i-- > 0;) {
    const Transform& t = *chain[i];
    pose.position = pose.position + pose.rotation * Vector3::Scale(pose.scale, t.localPosition());
    pose.rotation = pose.rotation * t.localRotation();
    pose.scale = Vector3::Scale(pose.scale, t.localScale());
  }
  return pose;
}

}  // namespace engine
