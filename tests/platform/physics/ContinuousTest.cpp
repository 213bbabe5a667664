#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using engine::Vector3;
using physics_test::PhysicsFixture;
using physics_test::Recorder;

using Continuous = PhysicsFixture;

// A bullet at 100 units a second moves 2 units a step: ten times the size of
// the 0.1-unit part it must still hit, whatever its offset and its phase.
TEST_F(Continuous, AFastBulletNeverPassesThroughAThinPart) {
  engine::GameObject* zombie = world().CreateGameObject("zombie");
  engine::GameObject* finger = Box("finger", {0, 1, 0}, {0.1f, 0.1f, 0.1f}, &zombie->transform());
  finger->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  const float bulletRadius = 0.02f;
  const float reach = 0.05f + bulletRadius;
  int shots = 0;
  for (int side = 0; side < 9; ++side) {
    for (int phase = 0; phase < 7; ++phase) {
      const float offset = -0.95f * reach + 1.9f * reach * float(side) / 8.f;
      engine::GameObject* bullet = Ball("bullet", {-3.f - 0.29f * float(phase), 1.f + offset, 0.1f * offset}, bulletRadius);
      auto* rb = bullet->GetComponent<engine::Rigidbody>();
      rb->SetMass(0.05f);
      rb->SetUseGravity(false);  // the offsets are exact: a fall would take the outer ones wide
      rb->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
      rb->SetVelocity({100, 0, 0});
      auto* seen = bullet->AddComponent<Recorder>();
      // Like the game's bullet, it stops at its first touch.
      for (int step = 0; step < 6 && seen->collided.empty(); ++step) Step();
      ++shots;
      EXPECT_LT(bullet->transform().position().x, 0.f) << "offset " << offset << " phase " << phase;
      ASSERT_EQ(seen->collided.size(), 1u) << "offset " << offset << " phase " << phase;
      EXPECT_EQ(seen->collided[0], finger);
      EXPECT_LT(seen->last.normal.x, 0.f);
      world().Destroy(bullet);
      Step();
    }
  }
  EXPECT_EQ(shots, 63);
}

TEST_F(Continuous, ADiscreteBulletDoesPassThrough) {
  Box("finger", {0, 1, 0}, {0.1f, 0.1f, 0.1f});
  engine::GameObject* bullet = Ball("bullet", {-3.f, 1.f, 0}, 0.02f);
  bullet->GetComponent<engine::Rigidbody>()->SetVelocity({100, 0, 0});
  Step(4);
  EXPECT_GT(bullet->transform().position().x, 1.f);
}

}  // namespace
