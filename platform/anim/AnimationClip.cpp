/*
 * Keeps a clip's events in time order and converts the time a state has played into a time within
 * the clip.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include <cmath>

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, bool loop, std::vector<Event> events,
                             std::vector<Curve> curves)
    : name_(std::move(name)), length_(length), loop_(loop), events_(std::move(events)), curves_(std::move(curves)) {
  // Stable, so events at the same time keep the order they were given in.
  std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
}

bool AnimationClip::Animates(int binding) const {
  return std::any_of(curves_.begin(), curves_.end(), [binding](const Curve& c) { return c.binding == binding; });
}

float AnimationClip::ClipTime(double stateTime) const {
  // The negated test sends NaN to the start as well as zero and negative times.
  if (!(stateTime > 0.0)) return 0.f;
  if (!loop_) return stateTime < length_ ? static_cast<float>(stateTime) : length_;
  // In double: a state that has looped for hours still lands on the right frame.
  const double t = stateTime - std::floor(stateTime / length_) * length_;
  // In a looping 2-second clip, 5 s gives 5 - 2 * 2 = 1. A remainder that rounding puts outside
  // the clip reads as its start.
  return t >= length_ || t < 0.0 ? 0.f : static_cast<float>(t);
}

}  // namespace engine
