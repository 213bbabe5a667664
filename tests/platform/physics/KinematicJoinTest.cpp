#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using engine::Vector3;
using physics_test::PhysicsFixture;
using physics_test::Recorder;

// A body that joins the world kinematic, or turns kinematic where it stands
// (as a crowd's parts do while their level loads), meets what a kinematic
// body meets and nothing else, whatever already overlaps it.
enum class Join { TurnedInPlace, AddedKinematic };
enum class Neighbour { DynamicBall, Trigger, StillBox, KinematicBox };
struct Case {
  Join join;
  Neighbour neighbour;
  bool meets;
};

class KinematicJoin : public PhysicsFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(KinematicJoin, MeetsOnlyWhatAKinematicBodyMeets) {
  const Case c = GetParam();
  engine::GameObject* other = nullptr;
  switch (c.neighbour) {
    case Neighbour::DynamicBall:
      other = Ball("other", {0, 1.4f, 0}, 0.5f);
      other->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
      break;
    case Neighbour::Trigger:
      other = Box("other", {0, 1.4f, 0}, {1, 1, 1});
      other->GetComponent<engine::Collider>()->SetIsTrigger(true);
      break;
    case Neighbour::StillBox:
      other = Box("other", {0, 1.4f, 0}, {1, 1, 1});
      break;
    case Neighbour::KinematicBox:
      other = Box("other", {0, 1.4f, 0}, {1, 1, 1});
      other->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
      break;
  }
  auto* otherSeen = other->AddComponent<Recorder>();
  Step(2);

  engine::GameObject* part = world().CreateGameObject("part");
  part->transform().SetPosition({0, 1, 0});
  if (c.join == Join::AddedKinematic) part->SetActive(false);
  part->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
  auto* body = part->AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  auto* partSeen = part->AddComponent<Recorder>();
  part->SetActive(true);
  for (int i = 0; i < 10; ++i) {
    part->transform().SetPosition({0, 1.f + 0.01f * float(i), 0});  // walking on the spot
    Step();
  }

  const std::size_t heard = otherSeen->collided.size() + otherSeen->triggered.size();
  if (c.meets) {
    EXPECT_EQ(heard, 1u);
    if (c.neighbour == Neighbour::DynamicBall) {
      EXPECT_GT(other->transform().position().y, 1.55f);  // pushed out
    }
  } else {
    EXPECT_EQ(heard, 0u);
    EXPECT_TRUE(partSeen->collided.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KinematicJoin,
    ::testing::Values(Case{Join::TurnedInPlace, Neighbour::DynamicBall, true},
                      Case{Join::TurnedInPlace, Neighbour::Trigger, true},
                      Case{Join::TurnedInPlace, Neighbour::StillBox, false},
                      Case{Join::TurnedInPlace, Neighbour::KinematicBox, false},
                      Case{Join::AddedKinematic, Neighbour::DynamicBall, true},
                      Case{Join::AddedKinematic, Neighbour::Trigger, true},
                      Case{Join::AddedKinematic, Neighbour::StillBox, false},
                      Case{Join::AddedKinematic, Neighbour::KinematicBox, false}));

// A body asleep long enough for the broadphase to file it with what stands
// still, turned kinematic where it lies (a crate a level picks up), is taken
// back among the moving boxes and meets what it is walked into.
TEST_F(PhysicsFixture, ABodyTurnedKinematicWhereItSleptMeetsWhatItIsWalkedInto) {
  Ground();
  engine::GameObject* crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1});
  auto* crateBody = crate->AddComponent<engine::Rigidbody>();
  auto* crateSeen = crate->AddComponent<Recorder>();
  engine::GameObject* ball = Ball("ball", {0, 0.25f, 2}, 0.25f);
  auto* ballSeen = ball->AddComponent<Recorder>();
  Step(150);
  ASSERT_TRUE(crateBody->IsSleeping());
  ASSERT_TRUE(ball->GetComponent<engine::Rigidbody>()->IsSleeping());
  crateSeen->collided.clear();
  ballSeen->collided.clear();

  crateBody->SetIsKinematic(true);
  const Vector3 start = crate->transform().position();
  for (int i = 0; i <= 200; ++i) {  // a step where it lies first
    crate->transform().SetPosition(start + Vector3{0, 0, 0.01f * float(i)});
    Step();
  }
  EXPECT_GT(ball->transform().position().z, 2.4f);  // pushed on ahead of it
  ASSERT_EQ(ballSeen->collided.size(), 1u);
  EXPECT_EQ(ballSeen->collided[0], crate);
  ASSERT_EQ(crateSeen->collided.size(), 1u);
  EXPECT_EQ(crateSeen->collided[0], ball);
}

}  // namespace
