/*
 * Drives the frame loop with a constant time step.
 */
#include "platform/loop/HeadlessStepper.h"

#include <cmath>

#include "platform/core/World.h"

namespace engine {

HeadlessStepper::HeadlessStepper(World& world, float frameTime, std::uint32_t seed)
    : world_(world), loop_(world), frameTime_(frameTime) {
  world_.random().Seed(seed);
}

void HeadlessStepper::Step(int frames) {
  for (int i = 0; i < frames; ++i) loop_.Frame(frameTime_);
}

void HeadlessStepper::StepSeconds(float seconds) {
  // The small allowance absorbs rounding in the division: a quotient of 30.00001 gives 30 frames,
  // not 31.
  Step(static_cast<int>(std::ceil(seconds / frameTime_ - 1e-4f)));
}

}  // namespace engine
