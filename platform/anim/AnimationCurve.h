#pragma once
#include <initializer_list>
#include <vector>

#include "platform/anim/Keyframe.h"

namespace engine {

// How a curve reads before its first key and after its last.
enum class WrapMode { Clamp, Loop, PingPong };

// A float over time: cubic Hermite between keys, each segment shaped by the
// out-tangent of its first key and the in-tangent of its second. Beyond the
// keys it holds the end values unless a wrap mode says otherwise. An empty
// curve reads 0; a curve of one key reads that key everywhere.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1); one key when t0 == t1.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat at both ends: starts and stops gently.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  float Evaluate(float time) const;

  // Keys stay sorted by time. AddKey refuses a second key at the same time
  // and returns -1; otherwise the new key's index.
  int AddKey(float time, float value);
  int AddKey(Keyframe key);
  void RemoveKey(int index);  // out-of-range indices are ignored
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }

  WrapMode preWrapMode() const { return preWrap_; }
  void SetPreWrapMode(WrapMode mode) { preWrap_ = mode; }
  WrapMode postWrapMode() const { return postWrap_; }
  void SetPostWrapMode(WrapMode mode) { postWrap_ = mode; }

 private:
  float EvaluateInside(float time) const;

  std::vector<Keyframe> keys_;
  WrapMode preWrap_ = WrapMode::Clamp;
  WrapMode postWrap_ = WrapMode::Clamp;
};

}  // namespace engine
