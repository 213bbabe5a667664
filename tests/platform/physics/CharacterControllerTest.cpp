/*
 * Walks a character controller over the ground, into a wall, through a trigger and down from a
 * height, and checks where it ends up and what its recorder heard. Tests call SimpleMove and then
 * Step in turn, so the speed given is applied once per physics step.
 */
#include "platform/physics/CharacterController.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using engine::Vector3;
using physics_test::PhysicsFixture;
using physics_test::Recorder;

class Controller : public PhysicsFixture {
 protected:
  void SetUp() override {
    Ground();
    walker_ = world().CreateGameObject("walker");
    walker_->transform().SetPosition({0, 0.02f, 0});
    controller_ = walker_->AddComponent<engine::CharacterController>();
    // Raises the capsule's centre above the transform, so that a position with y near 0 means
    // standing on the ground.
    controller_->SetCenter({0, 1, 0});
    seen_ = walker_->AddComponent<Recorder>();
    Step();
  }
  engine::GameObject* walker_ = nullptr;
  engine::CharacterController* controller_ = nullptr;
  Recorder* seen_ = nullptr;
};

TEST_F(Controller, SimpleMoveStandsOnTheGroundAndSlidesAlongAWall) {
  Box("wall", {2, 1, 0}, {1, 2, 20});  // its face at x = 1.5
  // At 0.02 s a step, 100 steps at speed 3 give 6 units along z. In x the walker stops at 1.5 -
  // 0.5 = 1.
  for (int i = 0; i < 100; ++i) {
    controller_->SimpleMove({3, 0, 3});  // diagonally into the wall
    Step();
  }
  const Vector3 p = walker_->transform().position();
  EXPECT_TRUE(controller_->isGrounded());
  EXPECT_NEAR(p.y, 0.f, 0.03f);
  EXPECT_NEAR(p.x, 1.f, 0.03f);  // the capsule's radius from the wall
  EXPECT_NEAR(p.z, 6.f, 0.1f);   // the motion along the wall goes on
  EXPECT_TRUE(seen_->collided.empty());
}

TEST_F(Controller, MeetsATriggerButNotWhenDisabled) {
  engine::GameObject* arrival = Box("arrival", {0, 1, 4}, {4, 2, 1});
  arrival->GetComponent<engine::Collider>()->SetIsTrigger(true);
  arrival->SetTag("Arrival");
  // 60 steps of 0.02 s at speed 5 cover 6 units, past the zone's far side at z = 4.5.
  for (int i = 0; i < 60; ++i) {
    controller_->SimpleMove({0, 0, 5});
    Step();
  }
  EXPECT_GT(walker_->transform().position().z, 5.f);  // triggers do not stop it
  ASSERT_EQ(seen_->triggered.size(), 1u);
  EXPECT_TRUE(seen_->triggered[0]->gameObject().CompareTag("Arrival"));

  controller_->SetEnabled(false);
  const Vector3 before = walker_->transform().position();
  EXPECT_FALSE(controller_->Move({0, 0, -10}));
  Step();
  EXPECT_EQ(walker_->transform().position(), before);
}

TEST_F(Controller, FallsUntilItLands) {
  walker_->transform().SetPosition({0, 3, 0});
  // A zero speed still lets gravity act, and this first call also replaces the grounded state left
  // from before the lift.
  controller_->SimpleMove({0, 0, 0});
  EXPECT_FALSE(controller_->isGrounded());
  for (int i = 0; i < 60; ++i) {
    controller_->SimpleMove({0, 0, 0});
    Step();
  }
  EXPECT_TRUE(controller_->isGrounded());
  EXPECT_NEAR(walker_->transform().position().y, 0.f, 0.03f);
}

}  // namespace
