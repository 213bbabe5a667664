#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace engine {

void TrailRenderer::Advance(double now) {
  const auto fresh = std::find_if(points_.begin(), points_.end(),
                                  [&](const TrailPoint& p) { return now - p.time <= time_; });
  points_.erase(points_.begin(), fresh);
  if (!emitting_) return;
  const Vector3 here = transform().position();
  if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance_) {
    points_.push_back({here, now});
  }
}

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  // Room for a whole trail at 60 frames a second, so a pooled bullet's trail grows in play no more.
  const auto room = static_cast<std::size_t>(time_ * 60.f) + 2;
  if (points_.capacity() < room) points_.reserve(room);
  world().service<RenderSystem>().Add(*this);
}

void TrailRenderer::OnDisable() {
  Renderer::OnDisable();
  if (auto* system = world().findService<RenderSystem>()) system->Remove(*this);
}

}  // namespace engine
