/*
 * Checks the life of a particle system: emission, particle death, stopping, and the action that
 * runs once all is over. Tests set up a burst or a steady rate, move the fixture's clock with Step
 * and StepSeconds, and look at counts and flags on either side of the moment when something should
 * end. Emission and particle life end separately, and a system with children is finished only when
 * theirs are done too.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/packages/pool/PrefabPools.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Prefab.h"
#include "tests/support/SceneFixture.h"

namespace engine {
namespace {

class ParticleSystemTest : public testing_support::SceneFixture {
 protected:
  // One burst of `count` at the start, no steady rate, particles living `lifetime` s.
  static void Burst(ParticleSystem& ps, int count, float lifetime, bool loop = false) {
    // The duration bounds emission, not the particles: with a lifetime of 1 s, a burst at time 0
    // outlives the 0.5 s duration.
    ps.main.duration = 0.5f;
    ps.main.loop = loop;
    ps.main.startLifetime = lifetime;
    ps.emission.rateOverTime = 0;
    ps.emission.bursts = {{0.f, count}};
  }

  ParticleSystem* MakeEffect(int count, float lifetime, bool playOnAwake = true) {
    World::ConstructionScope scope(world());
    auto* ps = Make("effect")->AddComponent<ParticleSystem>();
    Burst(*ps, count, lifetime);
    // The settings are made while the construction scope is still open. Keep them inside it, since
    // playOnAwake is among them.
    ps->main.playOnAwake = playOnAwake;
    return ps;
  }
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenTheStopActionRunsOnce) {
  ParticleSystem* ps = MakeEffect(12, 1.f);
  ps->main.stopAction = ParticleSystem::StopAction::Callback;
  int stopped = 0;
  ps->SetStopCallback([&](ParticleSystem&) { ++stopped; });

  Step();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 12);
  // At about 0.9 s the 0.5 s of emission is over but the particles have 0.1 s left; the next 0.2 s
  // takes them past 1 s.
  StepSeconds(0.9f);
  EXPECT_TRUE(ps->IsAlive()) << "emission is over, the particles are not";
  EXPECT_FALSE(ps->isEmitting());
  StepSeconds(0.2f);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(stopped, 1);
  // A further second shows that the callback does not fire again on a system that has already
  // ended.
  StepSeconds(1.f);
  EXPECT_EQ(stopped, 1);
}

TEST_F(ParticleSystemTest, StopAndClear) {
  struct Case {
    const char* name;
    std::function<void(ParticleSystem&)> act;
    bool aliveRightAfter;
    bool aliveAfterLifetime;
  };
  const Case cases[] = {
      {"stop emitting lets particles die",
       [](ParticleSystem& ps) { ps.Stop(true, ParticleSystem::StopBehavior::StopEmitting); }, true, false},
      {"stop and clear ends at once",
       [](ParticleSystem& ps) { ps.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear); }, false, false},
      {"clear keeps a looping system alive", [](ParticleSystem& ps) { ps.Clear(); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* ps = MakeEffect(5, 0.5f);
    // Looping keeps a system alive by itself, so the first two cases can end only through the
    // stop. Clear removes the particles but not the playing state, hence alive both times.
    ps->main.loop = true;
    Step();
    c.act(*ps);
    EXPECT_EQ(ps->IsAlive(), c.aliveRightAfter);
    StepSeconds(0.6f);
    EXPECT_EQ(ps->IsAlive(), c.aliveAfterLifetime);
    world().Destroy(&ps->gameObject());
    Step();
  }
}

TEST_F(ParticleSystemTest, StopWithChildrenReachesChildSystemsAndTheRootWaitsForThem) {
  ParticleSystem* root = MakeEffect(1, 0.2f, false);
  root->main.stopAction = ParticleSystem::StopAction::Disable;
  auto* child = Make("sparks", &root->transform())->AddComponent<ParticleSystem>();
  Burst(*child, 3, 1.f);
  // The child is stopped first, so the three sparks counted below can only come from Play on the
  // root reaching it.
  child->Stop();

  root->Play();
  Step();
  EXPECT_EQ(child->particleCount(), 3);
  // The root's particle lives 0.2 s and the sparks 1 s. After 0.5 s only the sparks remain and
  // hold back the disable action; 0.6 s later they are gone too and it runs.
  StepSeconds(0.5f);
  EXPECT_EQ(root->particleCount(), 0);
  EXPECT_TRUE(root->gameObject().activeSelf()) << "the child's sparks are still alive";
  StepSeconds(0.6f);
  EXPECT_FALSE(root->gameObject().activeSelf());

  root->gameObject().SetActive(true);
  Step();
  root->Stop(true);
  EXPECT_FALSE(child->isPlaying());
  EXPECT_TRUE(child->IsAlive(false)) << "stopped, its sparks fly on";
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
  ParticleSystem* ps = MakeEffect(1, 5.f);
  // Without a start speed, the velocity comes from gravity alone: 9.81 after 1 s, with a fall of
  // about 4.9, which leaves room under the bound of -4.
  ps->main.startSpeed = 0;
  ps->main.gravityModifier = 1;
  Step();
  StepSeconds(1.f);
  ASSERT_EQ(ps->particleCount(), 1);
  EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f, 0.2f);
  EXPECT_LT(ps->particles()[0].position.y, -4.f);
}

TEST_F(ParticleSystemTest, LoopingRateEmitsSteadilyUpToTheLimit) {
  ParticleSystem* ps = MakeEffect(0, 10.f);
  ps->main.loop = true;
  ps->main.maxParticles = 25;
  ps->emission.bursts.clear();
  ps->emission.rateOverTime = 20;
  StepSeconds(1.f);
  EXPECT_NEAR(ps->particleCount(), 20, 1);
  // Two seconds at 20 per second would make 40, and none die within their 10 s, so the count stops
  // at the limit of 25.
  StepSeconds(1.f);
  EXPECT_EQ(ps->particleCount(), 25);
}

TEST_F(ParticleSystemTest, PoolStopActionHandsTheEffectBackForReuse) {
  const PrefabRef prefab = MakePrefab("explosion", [](GameObject& root) {
    auto* ps = root.AddComponent<ParticleSystem>();
    ps->main.duration = 0.1f;
    ps->main.loop = false;
    ps->main.startLifetime = 0.3f;
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {{0.f, 8}};
    ps->main.stopAction = ParticleSystem::StopAction::Pool;
  });
  auto& pools = world().service<PrefabPools>();
  GameObject* first = pools.Spawn(prefab);
  ASSERT_NE(first, nullptr);
  Step();
  EXPECT_EQ(first->GetComponent<ParticleSystem>()->particleCount(), 8);
  // The 0.3 s particles and the 0.1 s duration are both over after 0.5 s, so the stop action has
  // run and the clone is inactive.
  StepSeconds(0.5f);
  EXPECT_FALSE(first->activeSelf()) << "back in its pool";

  GameObject* again = pools.Spawn(prefab);
  EXPECT_EQ(again, first) << "the same clone is reused";
  Step();
  // Exactly 8 means the reused clone started afresh: 0 would be a system that stayed stopped, and
  // more would be particles left from its first use.
  EXPECT_EQ(again->GetComponent<ParticleSystem>()->particleCount(), 8) << "and plays again";
}

}  // namespace
}  // namespace engine
