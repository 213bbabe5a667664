#include "platform/time/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(float realDelta) {
  realDelta = std::max(realDelta, 0.f);
  realtime_ += realDelta;
  unscaledDeltaTime_ = std::min(realDelta, maximumDeltaTime_);
  unscaledTime_ += unscaledDeltaTime_;
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  time_ += deltaTime_;
  fixedAccumulator_ += deltaTime_;
  ++frameCount_;
}

bool Time::BeginFixedStep() {
  // A small tolerance keeps 0.02 s frames from drifting into a skipped step.
  if (fixedAccumulator_ + 1e-7 < fixedDeltaTime_) return false;
  fixedAccumulator_ -= fixedDeltaTime_;
  fixedTime_ += fixedDeltaTime_;
  inFixedStep_ = true;
  return true;
}

}  // namespace engine
