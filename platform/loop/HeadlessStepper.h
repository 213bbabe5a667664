#pragma once
#include <cstdint>

#include "platform/loop/Loop.h"

namespace engine {

class World;

// Runs the frame loop with a fixed frame time, so a test or a benchmark gets
// the same run every time. The world's random source is seeded here.
class HeadlessStepper {
 public:
  explicit HeadlessStepper(World& world, float frameTime = 1.f / 60.f, std::uint32_t seed = 1);

  void Step(int frames = 1);
  // Steps whole frames until at least `seconds` of frame time have passed.
  void StepSeconds(float seconds);
  float frameTime() const { return frameTime_; }
  World& world() const { return world_; }

 private:
  World& world_;
  Loop loop_;
  float frameTime_;
};

}  // namespace engine
