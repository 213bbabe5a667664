#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using physics_test::PhysicsFixture;

using SmallMove = PhysicsFixture;

// A smooth turn ends in turns of hundredths of a degree, and a slow nudge in
// millionths of a unit: the step takes them as moves, never undoes them.
TEST_F(SmallMove, ATinyTurnOrNudgeOfAMovingBodyByGameCodeStays) {
  engine::GameObject* ball = Ball("ball", {0, 5, 0}, 0.5f);
  auto* rb = ball->GetComponent<engine::Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({0, 0, 1});
  Step();
  const Quaternion turned = Quaternion::Euler(0, 0.02f, 0);
  rb->SetRotation(turned);
  Step();
  EXPECT_NEAR(ball->transform().eulerAngles().y, 0.02f, 1e-4f);

  rb->SetVelocity({});
  const Vector3 still = ball->transform().position();
  rb->SetPosition(still + Vector3{4e-6f, 0, 0});
  Step();
  EXPECT_NEAR(ball->transform().position().x - still.x, 4e-6f, 1e-7f);
}

// Reading back what the pull wrote is not a move: a body left alone goes to sleep.
TEST_F(SmallMove, ABodyLeftAloneOnTheGroundStillSleeps) {
  Ground();
  engine::GameObject* box = Box("box", {0.3f, 0.7f, -0.2f}, {1, 1, 1});
  box->transform().SetEulerAngles({0, 33, 0});
  auto* rb = box->AddComponent<engine::Rigidbody>();
  Step(300);
  EXPECT_TRUE(rb->IsSleeping());
}

}  // namespace
