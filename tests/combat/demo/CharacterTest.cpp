/*
 * Tests the walking Character: its start, speed, sideways drift, checkpoints, arrival, defeat and
 * first-frame setup. Build makes a walker with a controller, an animator and a ground mark on a
 * long ground, and StartGame raises the kit's start event that sets it going. Each test then steps
 * frames and reads the character, its controller and its animator. ProbeCharacter opens the
 * protected fields so that tests can read and set them directly.
 */
#include "combat/demo/Character.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/game/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/loop/HeadlessStepper.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Vector3;

// The base's protected state, read and set as a derived character would.
class ProbeCharacter : public Character {
 public:
  using Character::checkPointPosition;
  using Character::currentSpeed;
  using Character::direction;
  using Character::input;
  using Character::isArrived;
  using Character::isDefeated;
};

// A walker standing on a long ground, facing +z, with a ground mark.
class CharacterTest : public testing_support::SceneFixture {
 protected:
  // The box is 1 high and centred at y -0.5, so its top is at y 0. It runs from z -10 to z 110,
  // which leaves room for the fastest walk here: 50 units a second for half a second is 25 units.
  CharacterTest() {
    engine::GameObject* ground = Make("Ground");
    ground->transform().SetPosition({0, -0.5f, 50});
    ground->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 120});
  }

  void Build(Character::eBodyState state = Character::eBodyState::normal,
             std::vector<Character::BodyStateValue> values = {{Character::eBodyState::normal, 5.f}}) {
    engine::World::ConstructionScope scope(world());
    walker_ = Make("Walker");
    walker_->transform().SetPosition({0, 1, 0});
    controller_ = walker_->AddComponent<engine::CharacterController>();
    animator_ = walker_->AddComponent<engine::Animator>(engine::AnimatorController::FromJson(nlohmann::json::parse(
        R"({"parameters": [{"name": "walkingSpeed", "type": "float"}, {"name": "isWalking", "type": "bool"}],
            "states": [{"name": "Idle"}]})")));
    mark_ = Make("Ground Mark", &walker_->transform());
    character_ = walker_->AddComponent<ProbeCharacter>();
    character_->controller = controller_;
    character_->animator = animator_;
    character_->groundMark = mark_;
    character_->bodyState = state;
    character_->bodyStateValues = std::move(values);
  }

  // The box is a trigger, so the walker passes through it and is only noticed. It is 10 wide to
  // cover sideways drift, and at z 3 it reaches from z 2.75 to 3.25.
  engine::GameObject* Gate(const char* name, float z, int layer, const char* tag) {
    engine::GameObject* gate = Make(name);
    gate->transform().SetPosition({0, 1, z});
    gate->SetLayer(layer);
    gate->SetTag(tag);
    auto* box = gate->AddComponent<engine::BoxCollider>();
    box->SetSize({10, 4, 0.5f});
    box->SetIsTrigger(true);
    return gate;
  }

  void StartGame() {
    // The order matters: a start raised before the walker's first frame would go unheard and leave
    // it standing.
    Step();  // the first frame subscribes
    ZIDIV::GameManager::OnGameStart.Invoke();
  }

  engine::GameObject* walker_ = nullptr;
  engine::GameObject* mark_ = nullptr;
  engine::CharacterController* controller_ = nullptr;
  engine::Animator* animator_ = nullptr;
  ProbeCharacter* character_ = nullptr;
};

TEST_F(CharacterTest, ItStaysIdleUntilTheKitsGameStartsThenWalksAtItsBodyStatesSpeed) {
  using S = Character::eBodyState;
  struct Case {
    S state;
    float speed;
    float walkingSpeed;  // 1 for any speed, 0 for none
  } cases[] = {{S::normal, 50, 1}, {S::noLegs, 20, 1}, {S::noMembers, 0, 0}};
  // The walking speed is ten times the body state's value: 5 gives 50, 2 gives 20 and 0 gives 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    if (walker_) world().Destroy(walker_);
    Build(c.state, {{S::normal, 5}, {S::noLegs, 2}, {S::noMembers, 0}});
    // In later rounds the start event has already been raised for an earlier walker; the new one
    // must still wait for its own.
    Step(10);
    EXPECT_FALSE(character_->isMoving);
    EXPECT_NEAR(walker_->transform().position().z, 0.f, 1e-4f);

    StartGame();
    Step(30);
    EXPECT_TRUE(character_->isMoving);
    EXPECT_FLOAT_EQ(character_->currentSpeed, c.speed);
    EXPECT_NEAR(controller_->velocity().z, c.speed, 0.01f);
    EXPECT_NEAR(controller_->velocity().x, 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(animator_->GetFloat("walkingSpeed"), c.walkingSpeed);
    // Holds for noMembers too: the walker counts as moving and walking although its speed is 0.
    EXPECT_TRUE(animator_->GetBool("isWalking"));
  }
}

TEST_F(CharacterTest, TheDriftIsClampedAndWithoutInputDecaysAtTenPerSecondClampedPerFrame) {
  Build();
  StartGame();
  character_->input = true;
  // Beyond the limit on purpose: the frame must bring it back to 0.8.
  character_->direction.x = 2.f;
  Step();
  EXPECT_FLOAT_EQ(character_->direction.x, 0.8f);
  EXPECT_NEAR(controller_->velocity().x, 0.8f, 1e-3f) << "the drift is taken as units per second";

  character_->input = false;
  Step();
  // One frame at 60 a second takes off 10/60 of the drift: 0.8 * (1 - 1/6) is about 0.667.
  EXPECT_FLOAT_EQ(character_->direction.x, 0.8f * (1.f - 10.f / 60.f));

  character_->direction.x = -0.5f;
  // Unclamped, the factor 10 * 0.2 = 2 would turn -0.5 into +0.5; held at 1, the drift ends at
  // exactly 0.
  engine::HeadlessStepper slow(world(), 0.2f);  // a factor of 2 per frame, taken as 1
  slow.Step();
  EXPECT_FLOAT_EQ(character_->direction.x, 0.f);
  EXPECT_FLOAT_EQ(character_->direction.z, 1.f);
}

TEST_F(CharacterTest, ACheckpointIsRememberedAndNeverArrivesEvenWhenTaggedArrival) {
  // Layer 11 makes the gate a checkpoint and takes precedence over the tag. The arrival test uses
  // the same tag on layer 0.
  engine::GameObject* checkpoint = Gate("Checkpoint", 3, 11, "Arrival");
  Build();
  StartGame();
  // Until a checkpoint is met, the remembered position is where the walker started.
  EXPECT_EQ(character_->checkPointPosition, (Vector3{0, 1, 0}));
  // At 50 units a second this is about 15 units, well past the gate at z 3.
  StepSeconds(0.3f);
  ASSERT_GT(walker_->transform().position().z, 4.f);
  EXPECT_EQ(character_->checkPointPosition, checkpoint->transform().position());
  EXPECT_FALSE(character_->isArrived);
  EXPECT_TRUE(controller_->enabled());
}

TEST_F(CharacterTest, ArrivalStopsHidesTheMarkAndTurnsRoundAfterARankedDelayOnceOnly) {
  struct Case {
    int rank;
    bool turnedAt045;
  } cases[] = {{1, true}, {0, false}};
  // The rank sets how long the walker waits before turning. After 0.45 s rank 1 has begun to turn
  // and rank 0 has not; 0.4 s later both face backwards at 180 degrees.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    if (walker_) world().Destroy(walker_);
    world().Destroy(world().Find("Arrival"));
    Step();
    engine::GameObject* gate = Gate("Arrival", 3, 0, "Arrival");
    Build();
    character_->rank = c.rank;
    StartGame();
    while (!character_->isArrived && world().time().time() < 10) Step();
    ASSERT_TRUE(character_->isArrived);
    EXPECT_FALSE(controller_->enabled());
    EXPECT_FALSE(mark_->activeSelf());
    const float stoppedAt = walker_->transform().position().z;

    StepSeconds(0.45f);
    EXPECT_EQ(walker_->transform().eulerAngles().y > 1.f, c.turnedAt045);
    StepSeconds(0.4f);
    EXPECT_NEAR(walker_->transform().eulerAngles().y, 180.f, 0.01f);
    // The turn happens on the spot: the walker stays where the arrival stopped it.
    EXPECT_FLOAT_EQ(walker_->transform().position().z, stoppedAt);

    // Undoes by hand what the arrival did, so that a second one would show. It is then tried both
    // ways, through the trigger and by a direct call.
    controller_->SetEnabled(true);
    mark_->SetActive(true);
    character_->OnTriggerEnter(*gate->GetComponent<engine::Collider>());
    character_->Arrived();
    EXPECT_TRUE(controller_->enabled()) << "a second arrival does nothing";
    EXPECT_TRUE(mark_->activeSelf());
  }
}

TEST_F(CharacterTest, DefeatStopsTheWalkOnceOnly) {
  Build();
  StartGame();
  character_->input = true;
  character_->direction.x = 0.5f;
  Step(5);
  character_->DoDefeated();
  EXPECT_TRUE(character_->isDefeated);
  EXPECT_FALSE(character_->isMoving);
  // The forward part is cleared along with the drift, so nothing is left to carry the walker on.
  EXPECT_EQ(character_->direction, Vector3{});
  const Vector3 stopped = walker_->transform().position();
  Step(10);
  EXPECT_EQ(walker_->transform().position(), stopped);

  // Sets the walker moving again, so a second DoDefeated that still acted would be seen to stop
  // it.
  character_->SetModeMove();
  character_->DoDefeated();
  EXPECT_TRUE(character_->isMoving) << "a second defeat does nothing";
}

TEST_F(CharacterTest, RagdollPartsAreSwitchedOffOnTheFirstFrameAndInvisibilityWearsOff) {
  Build();
  // The arm is added after Build but before the first Step, because the parts are switched off
  // during the walker's first frame.
  engine::GameObject* arm = Make("Arm", &walker_->transform());
  auto* armBody = arm->AddComponent<engine::Rigidbody>();
  auto* armBox = arm->AddComponent<engine::BoxCollider>();
  character_->ragdollParts.push_back({armBody, armBox});
  character_->isInvisibility = true;
  Step();
  EXPECT_FALSE(armBox->enabled());
  EXPECT_TRUE(armBody->isKinematic());
  EXPECT_EQ(arm->layer(), 13);

  // The two checks bracket the duration: still on after half a second, off 0.15 s later.
  StepSeconds(0.5f);
  EXPECT_TRUE(character_->isInvisibility);
  StepSeconds(0.15f);
  EXPECT_FALSE(character_->isInvisibility);
}

}  // namespace
