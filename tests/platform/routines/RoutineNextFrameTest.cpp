#include <gtest/gtest.h>

#include <vector>

#include "platform/routines/RoutineScheduler.h"
#include "tests/support/SceneFixture.h"

namespace {

// Starts a routine from a hook before the frame's routine step; it records
// the frame of each of its steps.
class Starter : public engine::Behaviour {
 public:
  void Start() override { StartRoutine(Steps()); }
  void Update() override {
    if (world().time().frameCount() == 3) StartRoutine(Steps());
  }
  engine::Routine Steps() {
    frames.push_back(world().time().frameCount());
    co_await engine::NextFrame{};
    frames.push_back(world().time().frameCount());
  }
  std::vector<std::int64_t> frames;
};

using RoutineNextFrame = testing_support::SceneFixture;

TEST_F(RoutineNextFrame, AWaitBeganInAHookBeforeTheRoutineStepResumesInTheNextFrame) {
  Starter* starter = Make("starter")->AddComponent<Starter>();
  Step(5);
  // Started in frame 1's Start and frame 3's Update; each resumes one frame later.
  EXPECT_EQ(starter->frames, (std::vector<std::int64_t>{1, 2, 3, 4}));
}

}  // namespace
