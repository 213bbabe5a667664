/*
 * Drives tweens by stepping a world and checks where they leave transforms, fields and callbacks.
 * A tween is made on a target or on the world, adjusted by chained calls for delay, ease, time
 * source and completion, and then advanced by the steps until it ends, is completed or killed,
 * throws or loses its target. The tests read the outcome from the target, from the returned handle
 * and from the system's count of active tweens. End values are mostly compared exactly, values on
 * the way with a tolerance.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/packages/tween/Tweens.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::Quaternion;
using engine::Tween;
using engine::Vector3;
namespace Tweens = engine::Tweens;

class Faded : public engine::Component {
 public:
  float alpha = 1.f;
  Vector3 offset;
};

class TweenTest : public testing_support::SceneFixture {
 protected:
  engine::TweenSystem& tweens() { return world().service<engine::TweenSystem>(); }
};

// Compares the components because an angle check would accept a small rounding error, or the
// negated quaternion, which stands for the same rotation.
void ExpectSameBits(Quaternion a, Quaternion b) {
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
  EXPECT_EQ(a.w, b.w);
}

TEST_F(TweenTest, PunchSwingsOutAndEndsExactlyOnItsStartRotation) {
  struct Case {
    Vector3 startEuler;
    int vibrato;
    float elasticity;
  };
  const Case cases[] = {{{0, 0, 0}, 1, 0.f}, {{10, 20, 30}, 1, 0.f}, {{0, 0, 0}, 10, 1.f}, {{35, 200, 80}, 10, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vibrato);
    GameObject* model = Make("model");
    model->transform().SetLocalEulerAngles(c.startEuler);
    const Quaternion start = model->transform().localRotation();
    const Quaternion swung = Quaternion::Euler(c.startEuler + Vector3{0, 0, -10});
    Tweens::PunchRotation(model->transform(), {0, 0, -10}, 0.1f, c.vibrato, c.elasticity);
    float widest = 0.f;
    // Twelve frames of 1/60 s make 0.2 s, twice the duration, so the punch is over before the
    // exact comparison.
    for (int frame = 0; frame < 12; ++frame) {
      Step();
      const Quaternion now = model->transform().localRotation();
      widest = std::max(widest, Quaternion::Angle(start, now));
      // The two angles add up to 10 just on the shortest arc, for example 4 + 6; a detour to
      // either side makes the sum larger.
      if (c.vibrato == 1) {
        // One swing out and back: always on the arc between the start and the full swing.
        EXPECT_NEAR(Quaternion::Angle(start, now) + Quaternion::Angle(now, swung), 10.f, 0.01f);
      }
    }
    EXPECT_GT(widest, 5.f);
    EXPECT_LE(widest, 10.01f);
    ExpectSameBits(model->transform().localRotation(), start);
  }
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, UnscaledDelayedCallsRunAtTimeScaleZeroAndScaledOnesWait) {
  world().time().SetTimeScale(0.f);
  bool unscaled = false, scaled = false;
  // Without a last argument the call runs on unscaled time, and false ties it to the time scale.
  // The move is put on unscaled time by SetUpdate(true).
  Tweens::DelayedCall(world(), 0.5f, [&] { unscaled = true; });
  Tweens::DelayedCall(world(), 0.5f, [&] { scaled = true; }, false);
  GameObject* mover = Make("mover");
  Tweens::Move(mover->transform(), {3, 0, 0}, 0.5f).SetUpdate(true);
  StepSeconds(1.f);
  EXPECT_TRUE(unscaled);
  EXPECT_FALSE(scaled);
  EXPECT_EQ(mover->transform().position(), (Vector3{3, 0, 0}));
  world().time().SetTimeScale(1.f);
  StepSeconds(0.6f);
  EXPECT_TRUE(scaled);
}

TEST_F(TweenTest, DelayedCallFiresOnTheFrameItsDelayIsReached) {
  int frames = 0;
  bool fired = false;
  Tweens::DelayedCall(world(), 0.5f, [&] { fired = true; });
  // The limit of 100 turns a call that never fires into a wrong frame count instead of an endless
  // loop.
  while (!fired && frames < 100) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, 30);  // 30 frames of 1/60 s, though their float sum lands a hair off 0.5
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  GameObject* go = Make("go");
  Tweens::Move(go->transform(), {10, 0, 0}, 1.f).SetDelay(0.5f).SetEase(Ease::Linear);
  StepSeconds(0.25f);
  EXPECT_EQ(go->transform().position(), Vector3::zero());
  // Moved during the delay, so the tween must start from 4. After 1 s in total it is half-way, at
  // 4 + (10 - 4) * 0.5 = 7; a start read at creation would give 5.
  go->transform().SetPosition({4, 0, 0});
  StepSeconds(0.75f);  // half-way through the tween
  EXPECT_NEAR(go->transform().position().x, 7.f, 1e-3f);
  StepSeconds(0.6f);
  EXPECT_EQ(go->transform().position().x, 10.f);
}

TEST_F(TweenTest, MoveScaleAndRotateLandExactlyAndRotateTakesTheShortWay) {
  GameObject* go = Make("go");
  // From 350 to 10 degrees the short way is 20 degrees through 0, so half-way the rotation is
  // identity. The long way would pass through 180 instead.
  go->transform().SetEulerAngles({0, 350, 0});
  Tweens::Move(go->transform(), {1, 2, 3}, 1.f);
  Tweens::Scale(go->transform(), 0.f, 1.f).SetEase(Ease::InExpo);
  Tweens::Rotate(go->transform(), {0, 10, 0}, 1.f).SetEase(Ease::Linear);
  StepSeconds(0.5f);
  EXPECT_LT(Quaternion::Angle(go->transform().rotation(), Quaternion::identity()), 0.05f);
  // InExpo gives 0.03125 at the middle, so the scale going from 1 to 0 still stands at 0.96875.
  EXPECT_GT(go->transform().localScale().x, 0.9f);  // in-expo holds back until late
  StepSeconds(0.6f);
  const Vector3 p = go->transform().position();
  EXPECT_EQ(p.x, 1.f);
  EXPECT_EQ(p.y, 2.f);
  EXPECT_EQ(p.z, 3.f);
  EXPECT_EQ(go->transform().localScale().x, 0.f);
  EXPECT_EQ(go->transform().localScale().z, 0.f);
  EXPECT_LT(Quaternion::Angle(go->transform().rotation(), Quaternion::Euler(0, 10, 0)), 1e-3f);
}

TEST_F(TweenTest, GetterSetterTweensForFloatsAndVectors) {
  Faded* f = Make("image")->AddComponent<Faded>();
  bool done = false;
  // The getter and setter hold a bare pointer to the component. Passing the component as the first
  // argument ties the tween to it, so they are not called after it is destroyed.
  Tweens::Float(*f, [f] { return f->alpha; }, [f](float a) { f->alpha = a; }, 0.2f, 0.1f)
      .SetEase(Ease::Linear)
      .OnComplete([&] { done = true; });
  Tweens::To(*f, [f] { return f->offset; }, [f](Vector3 v) { f->offset = v; }, Vector3{2, 4, 6}, 0.5f)
      .SetEase(Ease::Linear);
  // Three frames are 0.05 s, half of the 0.1 s duration: 1 + (0.2 - 1) * 0.5 = 0.6.
  Step(3);
  EXPECT_NEAR(f->alpha, 0.6f, 1e-4f);
  EXPECT_FALSE(done);
  StepSeconds(0.5f);
  EXPECT_TRUE(done);
  EXPECT_EQ(f->alpha, 0.2f);
  EXPECT_EQ(f->offset.z, 6.f);
}

TEST_F(TweenTest, ATweenOnADestroyedTargetEndsSilently) {
  GameObject* mover = Make("mover");
  Faded* faded = Make("image")->AddComponent<Faded>();
  int completions = 0;
  int writes = 0;
  Tweens::Move(mover->transform(), {5, 0, 0}, 1.f).OnComplete([&] { ++completions; });
  Tweens::Float(*faded, [faded] { return faded->alpha; }, [faded, &writes](float a) { faded->alpha = a, ++writes; },
                0.f, 1.f)
      .OnComplete([&] { ++completions; });
  GameObject* keeper = Make("keeper");
  // Made on an object and not on the world, so this call is dropped together with keeper.
  Tweens::DelayedCall(*keeper, 0.5f, [&] { ++completions; });
  Step(5);
  const int writesBefore = writes;
  world().Destroy(mover);
  world().Destroy(&faded->gameObject());
  world().Destroy(keeper);
  StepSeconds(2.f);  // the destroyed component's memory would be written if the tween went on
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(writes, writesBefore);
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndFiresTheCallbackOnce) {
  GameObject* go = Make("go");
  int calls = 0;
  Tween t = Tweens::Move(go->transform(), {1, 0, 0}, 1.f).SetDelay(0.5f).OnComplete([&] { ++calls; });
  EXPECT_TRUE(t.IsActive());
  // Still inside the 0.5 s delay: completing skips both the delay and the movement. The handle is
  // inactive afterwards, so the later Complete and Kill leave the count at 1.
  t.Complete();
  EXPECT_EQ(go->transform().position().x, 1.f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(t.IsActive());
  t.Complete();
  t.Kill(true);
  StepSeconds(2.f);
  EXPECT_EQ(calls, 1);
  Tween().Complete();  // an empty handle does nothing
  EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, CallbacksMayKillCompleteAndStartTweensSafely) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  GameObject* c = Make("c");
  // Declared before the tweens are made because the callback captures these handles by reference,
  // reads self and other, and assigns started while it runs.
  Tween self, other, started;
  int laterCalls = 0;
  self = Tweens::DelayedCall(world(), 0.1f, [&] {
    self.Kill();
    self.Complete();
    other.Kill();  // frees a slot that the new tween below takes, later in this same walk
    started = Tweens::Move(c->transform(), {9, 0, 0}, 1.f);
  });
  // Made after self, so it shows that the kills and the new tween in that callback neither skip
  // nor repeat a call further on in the walk.
  Tweens::DelayedCall(world(), 0.1f, [&] { ++laterCalls; });
  other = Tweens::Move(b->transform(), {5, 0, 0}, 10.f);
  // The second move starts from the completion of the first on the same transform, so the final x
  // is 2 and not 1.
  Tweens::Move(a->transform(), {1, 0, 0}, 0.1f).OnComplete([&] { Tweens::Move(a->transform(), {2, 0, 0}, 0.1f); });
  StepSeconds(0.1f);
  EXPECT_EQ(laterCalls, 1);
  EXPECT_FALSE(other.IsActive());
  EXPECT_TRUE(started.IsActive());
  EXPECT_EQ(c->transform().position().x, 0.f);  // made during the walk: first moves next frame
  const float bStopped = b->transform().position().x;
  Step();
  EXPECT_GT(c->transform().position().x, 0.f);
  EXPECT_EQ(b->transform().position().x, bStopped);
  StepSeconds(0.2f);
  EXPECT_EQ(a->transform().position().x, 2.f);
}

TEST_F(TweenTest, AThrowingSetterIsLoggedAndEndsOnlyItsTween) {
  engine::LogCapture log;
  Faded* f = Make("image")->AddComponent<Faded>();
  GameObject* go = Make("go");
  // The exception must not leave the step: its text goes to the log, this tween ends, and the one
  // made after it still reaches its target.
  Tween bad = Tweens::Float(*f, [f] { return f->alpha; }, [](float) { throw std::runtime_error("no canvas"); }, 0.f,
                            1.f);
  Tween good = Tweens::Move(go->transform(), {1, 0, 0}, 0.5f);
  Step(2);
  EXPECT_FALSE(bad.IsActive());
  EXPECT_TRUE(good.IsActive());
  EXPECT_TRUE(log.Contains("no canvas"));
  StepSeconds(0.5f);
  EXPECT_EQ(go->transform().position().x, 1.f);
}

}  // namespace
