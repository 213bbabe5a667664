/*
 * Checks when routines run on: scaled waits against real-time ones, a routine that awaits another,
 * and what ends one early. The Timer routines mark their progress in plain fields, which the tests
 * read between frames. StartRoutine itself runs a routine up to its first wait, so the counts
 * include that run before any Step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/routines/RoutineScheduler.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Routine;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;

class Timer : public engine::Behaviour {
 public:
  Routine Scaled(float seconds) {
    co_await WaitForSeconds{seconds};
    scaledDone = true;
  }
  Routine Real(float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    realDone = true;
  }
  Routine Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // Counted before the wait, so Frames(3) has its three ticks after two frames but must be
      // resumed once more to leave the loop.
      ++ticks;
      co_await engine::NextFrame{};
    }
  }
  Routine Outer() {
    co_await Frames(3);
    outerDone = true;
  }
  bool scaledDone = false, realDone = false, outerDone = false;
  int ticks = 0;
};

using Routines = testing_support::SceneFixture;

TEST_F(Routines, ScaledWaitsHoldAtTimeScaleZeroAndRealOnesDoNot) {
  Timer* t = Make("timer")->AddComponent<Timer>();
  world().time().SetTimeScale(0.f);
  t->StartRoutine(t->Scaled(0.5f));
  t->StartRoutine(t->Real(0.5f));
  StepSeconds(1.f);
  EXPECT_FALSE(t->scaledDone);
  EXPECT_TRUE(t->realDone);
  world().time().SetTimeScale(1.f);
  // 0.6 s covers the whole 0.5 s wait, so nothing leans on the second spent at scale zero.
  StepSeconds(0.6f);
  EXPECT_TRUE(t->scaledDone);
}

TEST_F(Routines, RunToFirstWaitInsideStartAndAwaitAnother) {
  Timer* t = Make("timer")->AddComponent<Timer>();
  t->StartRoutine(t->Outer());
  EXPECT_EQ(t->ticks, 1);
  Step(2);
  EXPECT_EQ(t->ticks, 3);
  EXPECT_FALSE(t->outerDone);
  Step(2);
  EXPECT_TRUE(t->outerDone);
}

TEST_F(Routines, StopByHandleAndWhenTheObjectGoesAway) {
  Timer* t = Make("timer")->AddComponent<Timer>();
  engine::RoutineHandle h = t->StartRoutine(t->Frames(100));
  Step(2);
  t->StopRoutine(h);
  Step(2);
  // One tick inside StartRoutine and one in each of the first two frames make 3; the two frames
  // after the stop add none.
  EXPECT_EQ(t->ticks, 3);

  t->StartRoutine(t->Frames(100));
  t->gameObject().SetActive(false);
  t->gameObject().SetActive(true);  // re-activation does not revive it
  // Read after the new routine's first tick, so only a resumed routine could raise it.
  const int before = t->ticks;
  Step(3);
  EXPECT_EQ(t->ticks, before);

  t->StartRoutine(t->Scaled(0.1f));
  world().Destroy(&t->gameObject());
  Step(20);
  EXPECT_EQ(world().service<engine::RoutineScheduler>().runningCount(), 0u);
}

}  // namespace
