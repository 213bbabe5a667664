#pragma once
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace engine {

struct TrailPoint {
  Vector3 position;
  double time = 0;  // game time the point was laid
};

// A ribbon behind a moving object: the render service lays a point where the
// object is after each frame's late step, and points older than time() go.
// Points stay while the object is inactive, so a pooled object clears its
// trail when it is spawned again.
class TrailRenderer : public Renderer {
 public:
  float time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds < 0 ? 0 : seconds; }
  float startWidth() const { return startWidth_; }
  void SetStartWidth(float width) { startWidth_ = width; }
  float endWidth() const { return endWidth_; }
  void SetEndWidth(float width) { endWidth_ = width; }
  // A new point is laid once the object is this far from the last one.
  float minVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float distance) { minVertexDistance_ = distance < 0 ? 0 : distance; }
  bool emitting() const { return emitting_; }
  void SetEmitting(bool emitting) { emitting_ = emitting; }

  const std::vector<TrailPoint>& points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }
  void Clear() { points_.clear(); }

  // One frame of the trail at game time `now`; the render service calls it.
  void Advance(double now);

  void OnEnable() override;
  void OnDisable() override;

 private:
  float time_ = 5.f;
  float startWidth_ = 1.f;
  float endWidth_ = 0.f;
  float minVertexDistance_ = 0.1f;
  bool emitting_ = true;
  std::vector<TrailPoint> points_;
  friend class RenderSystem;
  int trailSlot_ = -1;  // its place in the render system's list of trails
};

}  // namespace engine
