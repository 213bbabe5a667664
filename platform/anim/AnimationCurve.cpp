/*
 * Stores keys by time and computes the value between them. The constructors and the shape builders
 * add their keys through AddKey, which keeps times finite, distinct and sorted; evaluation relies
 * on this for its binary search and for dividing by a segment's duration. Evaluate settles the
 * empty, single-key and outside cases, folds wrapped times back into range, and leaves the
 * blending to EvaluateInside.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

// Keys may come in any order; of several at the same time, the first is kept.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve{Keyframe(t0, v0)};
  // Giving both ends of the segment the same slope makes the cubic a straight line: from (0, 1) to
  // (2, 5) it is 4 / 2 = 2.
  const float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve{Keyframe(t0, v0, 0.f, slope), Keyframe(t1, v1, slope, 0.f)};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve{Keyframe(t0, v0)};
  return AnimationCurve{Keyframe(t0, v0), Keyframe(t1, v1)};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve{Keyframe(t0, value), Keyframe(t1, value)};
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

int AnimationCurve::AddKey(Keyframe key) {
  // A NaN time would break the order the binary searches need.
  if (!std::isfinite(key.time)) return -1;
  // The first key not earlier than the new one is both the only possible duplicate and the place
  // to insert.
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (at != keys_.end() && at->time == key.time) return -1;
  const auto index = at - keys_.begin();
  keys_.insert(at, key);
  return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return;
  keys_.erase(keys_.begin() + index);
}

namespace {

// Measures from the first key. With keys from 1 to 3, time 3.5 lies 2.5 into a span of 2: Loop
// reads 1.5, PingPong reads 2.5 on the way back.
float Wrap(float t, float start, float span, WrapMode mode) {
  if (mode == WrapMode::Loop) return start + Mathf::Repeat(t - start, span);
  return start + Mathf::PingPong(t - start, span);
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.f;
  const Keyframe& first = keys_.front();
  const Keyframe& last = keys_.back();
  if (keys_.size() == 1 || std::isnan(time)) return first.value;
  const float span = last.time - first.time;
  if (time < first.time) {
    if (preWrap_ == WrapMode::Clamp) return first.value;
    time = Wrap(time, first.time, span, preWrap_);
  } else if (time > last.time) {
    if (postWrap_ == WrapMode::Clamp) return last.value;
    time = Wrap(time, first.time, span, postWrap_);
  }
  return EvaluateInside(time);
}

float AnimationCurve::EvaluateInside(float time) const {
  // The segment whose second key is the first one later than `time`.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  // Reached at exactly the last key's time, when no later key exists.
  if (next == keys_.end()) return keys_.back().value;
  if (next == keys_.begin()) return keys_.front().value;
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  const float dt = b.time - a.time;
  // An infinite tangent makes the segment a step that holds its first value until the next key.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  const float s = (time - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Hermite weights; dt scales the tangents from per unit of time to the segment. Halfway, h00 and
  // h01 are 0.5, h10 is 0.125 and h11 is -0.125, so flat tangents give the mean of the two values.
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
