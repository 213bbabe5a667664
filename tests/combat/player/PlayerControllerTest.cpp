/*
 * Drives a PlayerController through the joystick data it reads, and checks what it does to the
 * Rigidbody, the Animator and the shared position and transform data. Each test calls Build first,
 * since the player pointers are null until then, then Push to set the stick, and steps time.
 * Acceleration derives the push from the change in velocity, which works because no gravity or
 * drag disturbs the body.
 */
#include "combat/player/PlayerController.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/packages/databank/JoystickData.h"
#include "platform/packages/databank/TransformData.h"
#include "platform/packages/databank/Vector3Data.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// A weightless, frictionless character (no gravity, no drag) under a main
// camera, its body on a child as designers often place it.
class PlayerControllerTest : public testing_support::SceneFixture {
 protected:
  PlayerControllerTest() {
    camera_ = Make("Main Camera");
    camera_->SetTag("MainCamera");
    camera_->AddComponent<engine::Camera>();
  }

  void Build(bool normalized = false, Quaternion startRotation = Quaternion::identity()) {
    // The scope holds back the creation hooks until it closes, so the controller finds its data
    // and animator already assigned when they run.
    engine::World::ConstructionScope scope(world());
    player_ = Make("Player");
    player_->transform().SetRotation(startRotation);
    body_ = player_->AddComponent<engine::Rigidbody>();
    body_->SetUseGravity(false);
    auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(
        R"({"parameters": [{"name": "Velocity", "type": "float"}], "states": [{"name": "Idle"}]})"));
    EXPECT_TRUE(controller);
    animator_ = player_->AddComponent<engine::Animator>(controller);
    controllerComponent_ = player_->AddComponent<PlayerController>();
    controllerComponent_->joystickData = joystick_;
    controllerComponent_->playerPosition = position_;
    controllerComponent_->playerTransform = transform_;
    controllerComponent_->animator = animator_;
    controllerComponent_->normalized = normalized;
  }

  // The second value is false for an exactly zero stick only; a push of 0.000005 both ways still
  // sets it.
  void Push(Vector2 stick) { joystick_->SetValue({stick, stick != Vector2{}}); }

  // The acceleration the body gets, measured over half a second of fixed steps.
  Vector3 Acceleration() {
    Step();  // the per-frame step reads the stick; the fixed steps after it push
    const Vector3 v0 = body_->velocity();
    const double t0 = world().time().fixedTime();
    StepSeconds(0.5f);
    // Divides by the fixed time that really passed, as the fixed steps need not add up to exactly
    // 0.5 s. A gain of 50 units/s over 0.5 s gives 100.
    return (body_->velocity() - v0) * static_cast<float>(1.0 / (world().time().fixedTime() - t0));
  }
  // Yaw in degrees: 0 faces +z, 90 faces +x.
  float Heading() const { return body_->rotation().eulerAngles().y; }

  std::shared_ptr<engine::JoystickData> joystick_ = std::make_shared<engine::JoystickData>();
  std::shared_ptr<engine::Vector3Data> position_ = std::make_shared<engine::Vector3Data>();
  std::shared_ptr<engine::TransformData> transform_ = std::make_shared<engine::TransformData>();
  engine::GameObject* camera_;
  engine::GameObject* player_ = nullptr;
  engine::Rigidbody* body_ = nullptr;
  engine::Animator* animator_ = nullptr;
  PlayerController* controllerComponent_ = nullptr;
};

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
  EXPECT_NEAR(actual.z, expected.z, 0.01f);
}

// A raw stick is multiplied by 100, so (0.6, -0.8) gives (60, 0, -80). When normalised, only the
// direction counts: (-0.03, 0.04) has length 0.05, becomes (-0.6, 0.8) and gives (-60, 0, 80). The
// last stick, about 0.000007 long, counts as no direction.
TEST_F(PlayerControllerTest, TheStickSetsTheAccelerationRawOrNormalised) {
  struct Case {
    bool normalized;
    Vector2 stick;
    Vector3 acceleration;
  } cases[] = {
      {false, {0, 1}, {0, 0, 100}},
      {false, {0, 0.5f}, {0, 0, 50}},
      {false, {0.6f, -0.8f}, {60, 0, -80}},
      {true, {0, 0.1f}, {0, 0, 100}},  // barely pushed, full speed
      {true, {-0.03f, 0.04f}, {-60, 0, 80}},
      {true, {0.000005f, 0.000005f}, {0, 0, 0}},  // at rest: no direction to take
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "normalized " << c.normalized << " stick " << c.stick.x << ", " << c.stick.y);
    // A new player for each case starts at rest, and the old one no longer reads the same
    // joystick. There is none to destroy in the first round.
    if (player_) world().Destroy(player_);
    Build(c.normalized);
    Push(c.stick);
    ExpectNear(Acceleration(), c.acceleration);
  }
}

TEST_F(PlayerControllerTest, WithTheCameraTurnedRightPushingUpDrivesTowardPlusX) {
  // The yaw of 90 turns stick up from +z to +x. The pitch of 30 must neither tilt the push nor
  // weaken it, hence y stays 0 and x the full 100.
  camera_->transform().SetEulerAngles({30, 90, 0});
  Build();
  Push({0, 1});
  ExpectNear(Acceleration(), {100, 0, 0});
  StepSeconds(1.f);
  EXPECT_NEAR(Heading(), 90.f, 0.5f);
}

TEST_F(PlayerControllerTest, TheHeadingFollowsOnlyATargetAboveOneTenth) {
  Build();
  Push({1, 0});
  StepSeconds(1.f);
  EXPECT_NEAR(Heading(), 90.f, 0.01f);
  Push({0, -0.0009f});  // 0.09 units/s^2 toward -z
  StepSeconds(1.f);
  EXPECT_NEAR(Heading(), 90.f, 0.01f) << "too weak a target keeps the last heading";
  // 0.002 * 100 = 0.2 units/s^2 is above one tenth, so the body now turns to face -z.
  Push({0, -0.002f});
  StepSeconds(1.f);
  EXPECT_NEAR(Heading(), 180.f, 0.5f);
}

TEST_F(PlayerControllerTest, BeforeTheFirstPushTheBodyIsHeldAtTheIdentityRotation) {
  // A start at 45 degrees tells a body held at identity from one that is merely left alone.
  Build(false, Quaternion::Euler(0, 45, 0));
  StepSeconds(0.2f);
  EXPECT_EQ(body_->rotation(), Quaternion::identity());
  EXPECT_EQ(player_->transform().rotation(), Quaternion::identity());
}

TEST_F(PlayerControllerTest, ItPublishesItsTransformOnceAndItsPositionAndSpeedEachFrameActiveOrNot) {
  Build();
  // No frame has run since Build, so the transform must have been published at creation.
  EXPECT_EQ(transform_->transform(), &player_->transform());
  controllerComponent_->animationVelocityFactor = 0.5f;
  Push({0, 1});
  StepSeconds(0.5f);
  EXPECT_EQ(position_->value(), player_->transform().position());
  EXPECT_GT(player_->transform().position().z, 1.f);

  // The stick stays up, so an unchanged velocity shows that the inactive controller ignores it,
  // while position and speed are still published.
  controllerComponent_->SetActive(false);
  const Vector3 velocity = body_->velocity();
  StepSeconds(0.5f);
  ExpectNear(body_->velocity(), velocity);  // no force, no brake of its own
  EXPECT_EQ(position_->value(), player_->transform().position());
  // Half a second at 100 units/s^2 gives about 50 units/s, which the factor 0.5 turns into about
  // 25 for the animator.
  EXPECT_NEAR(animator_->GetFloat(PlayerController::Velocity), velocity.magnitude() * 0.5f, 0.01f);
}

}  // namespace
