#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using engine::Vector3;
using physics_test::PhysicsFixture;
using physics_test::Recorder;

// A kinematic body creeping a centimetre a step, as a walking crowd's limbs
// do, still meets what lies in its way: a resting ball and a still trigger.
// Run alone, with a few other dynamic bodies about, spread far from it, and
// with many, which the step checks in two different ways.
class KinematicMove : public PhysicsFixture, public ::testing::WithParamInterface<int> {
 protected:
  void Bystanders() {  // resting on the ground's far side
    for (int i = 0; i < GetParam(); ++i)
      Ball("bystander", {-18.f + float(i % 30) * 1.2f, 0.25f, -18.f + float(i / 30) * 0.8f}, 0.25f);
  }
  engine::GameObject* Creeper(Vector3 at) {
    engine::GameObject* go = Box("creeper", at, {1, 1, 1});
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    return go;
  }
};

TEST_P(KinematicMove, ACreepingBodyPushesARestingBallAndBothHearOfIt) {
  Ground();
  Bystanders();
  engine::GameObject* ball = Ball("ball", {0, 0.5f, 3}, 0.5f);
  auto* ballSeen = ball->AddComponent<Recorder>();
  engine::GameObject* creeper = Creeper({0, 0.6f, 0});
  auto* creeperSeen = creeper->AddComponent<Recorder>();
  Step(150);  // the ball settles and falls asleep
  ASSERT_TRUE(ball->GetComponent<engine::Rigidbody>()->IsSleeping());
  ballSeen->collided.clear();

  for (int i = 0; i < 300; ++i) {
    creeper->transform().SetPosition({0, 0.6f, 0.01f * float(i)});
    Step();
  }
  EXPECT_GT(ball->transform().position().z, 3.5f);  // pushed on ahead of it
  ASSERT_EQ(ballSeen->collided.size(), 1u);
  EXPECT_EQ(ballSeen->collided[0], creeper);
  ASSERT_EQ(creeperSeen->collided.size(), 1u);
  EXPECT_EQ(creeperSeen->collided[0], ball);
}

TEST_P(KinematicMove, ACreepingBodyEntersAStillTriggerOnce) {
  Ground();
  Bystanders();
  engine::GameObject* zone = Box("zone", {0, 0.6f, 3}, {1, 1, 1});
  zone->GetComponent<engine::Collider>()->SetIsTrigger(true);
  auto* zoneSeen = zone->AddComponent<Recorder>();
  engine::GameObject* creeper = Creeper({0, 0.6f, 0});
  for (int i = 0; i < 300; ++i) {
    creeper->transform().SetPosition({0, 0.6f, 0.01f * float(i)});
    Step();
  }
  ASSERT_EQ(zoneSeen->triggered.size(), 1u);
  EXPECT_EQ(&zoneSeen->triggered[0]->gameObject(), creeper);
}

TEST_P(KinematicMove, ACreepingBodyEntersATriggerThatGrewOnItsWay) {
  Ground();
  Bystanders();
  engine::GameObject* zone = Box("zone", {0, 0.6f, 3}, {0.2f, 0.2f, 0.2f});
  zone->GetComponent<engine::Collider>()->SetIsTrigger(true);
  auto* zoneSeen = zone->AddComponent<Recorder>();
  engine::GameObject* creeper = Creeper({0, 0.6f, 0});
  for (int i = 0; i < 200; ++i) {
    // The trigger is made anew as the creeper leaps: both at one push.
    if (i == 100) zone->transform().SetLocalScale({5, 5, 5});
    creeper->transform().SetPosition({0, 0.6f, 0.01f * float(i) + (i >= 100 ? 1.f : 0.f)});
    Step();
  }
  ASSERT_EQ(zoneSeen->triggered.size(), 1u);
  EXPECT_EQ(&zoneSeen->triggered[0]->gameObject(), creeper);
}

INSTANTIATE_TEST_SUITE_P(Bystanders, KinematicMove, ::testing::Values(0, 20, 300));

}  // namespace
