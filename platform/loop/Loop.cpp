/*
 * Runs one frame as a fixed sequence of calls on the world.
 */
#include "platform/loop/Loop.h"

#include "platform/core/World.h"

namespace engine {

void Loop::Frame(float realDeltaSeconds) {
  World& w = world_;
  Time& time = w.time();
  time.BeginFrame(realDeltaSeconds);

  w.RunStarts();

  // The count is tested first, so at the limit no further step is begun and left without its
  // EndFixedStep.
  for (int steps = 0; steps < kMaxFixedStepsPerFrame && time.BeginFixedStep(); ++steps) {
    w.RunFixedUpdates();
    w.RunSystems(&System::FixedStep);
    time.EndFixedStep();
  }

  w.input().BeginFrame();
  w.RunSystems(&System::InputReady);
  w.RunUpdates();
  w.RunSystems(&System::Frame);
  w.RunLateUpdates();
  w.RunSystems(&System::LateFrame);
  w.RunSystems(&System::Draw);

  w.FlushDestroyed();
  w.RunSystems(&System::EndFrame);
  w.SavePreferencesIfChanged();
}

}  // namespace engine
