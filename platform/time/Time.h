#pragma once
#include <cstdint>

namespace engine {

// Frame time, as the loop sets it. During fixed steps deltaTime() reads the
// fixed step, so code that integrates time reads one value in either hook.
class Time {
 public:
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : unscaledDeltaTime_; }
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double unscaledTime() const { return unscaledTime_; }
  double fixedTime() const { return fixedTime_; }
  // Real seconds since start-up: the headless stepper advances it by its frame time.
  double realtimeSinceStartup() const { return realtime_; }
  std::int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step > 0.f ? step : fixedDeltaTime_; }
  // A long frame (a hitch, a debugger stop) advances game time by this much at most.
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds > 0.f ? seconds : maximumDeltaTime_; }

  // Driven by the loop.
  void BeginFrame(float realDelta);
  bool BeginFixedStep();  // true while another fixed step is due
  void EndFixedStep() { inFixedStep_ = false; }

 private:
  float deltaTime_ = 0.f;
  float unscaledDeltaTime_ = 0.f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  double realtime_ = 0.0;
  double fixedAccumulator_ = 0.0;
  std::int64_t frameCount_ = 0;
  float timeScale_ = 1.f;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.f / 3.f;
  bool inFixedStep_ = false;
};

}  // namespace engine
