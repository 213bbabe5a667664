/*
 * Steps a scene with a camera brain and virtual cameras, then reads where the brain has put its
 * own object. The brain picks the live camera by priority among the active ones, takes over its
 * placement in the late step, and reports its field of view through a callback. The tests change
 * targets, priorities or damping between steps and compare positions, directions and the recorded
 * fields.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/packages/tween/Tweens.h"
#include "platform/packages/vcam/CameraBrain.h"
#include "platform/packages/vcam/VirtualCamera.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::CameraBrain;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using engine::VirtualCamera;

// Moves its object in the per-frame step, before the brain's late step.
class Walker : public engine::Behaviour {
 public:
  // A whole unit per frame makes a late reading visible: a brain that took the position before
  // this ran would be off by 1.
  void Update() override { transform().Translate({1, 0, 0}, engine::Space::World); }
};

class CameraBrainTest : public testing_support::SceneFixture {
 protected:
  VirtualCamera* Vcam(const char* name, int priority) {
    VirtualCamera* vcam = Make(name)->AddComponent<VirtualCamera>();
    vcam->priority = priority;
    return vcam;
  }
  // Built once the base fixture is constructed, so Make is usable here.
  CameraBrain* brain = Make("main camera")->AddComponent<CameraBrain>();
};

TEST_F(CameraBrainTest, FollowsAndLooksAtItsTargetsInTheLateStepOfTheSameFrame) {
  GameObject* player = Make("player");
  player->AddComponent<Walker>();
  GameObject* point = Make("look-at point");
  point->transform().SetPosition({0, 0, 10});
  VirtualCamera* vcam = Vcam("in-game", 10);
  vcam->follow = player;
  vcam->followOffset = {0, 5, -10};
  vcam->lookAt = point;
  engine::Tweens::Move(point->transform(), {10, 0, 10}, 1.f);  // moved in step 6, before the late step
  for (int frame = 0; frame < 5; ++frame) {
    Step();
    const engine::Transform& cam = brain->transform();
    EXPECT_EQ(cam.position(), player->transform().position() + Vector3({0, 5, -10}));
    const Vector3 toPoint = (point->transform().position() - cam.position()).normalized();
    // The dot product of two unit vectors is 1 when the camera faces the point.
    EXPECT_NEAR(Vector3::Dot(cam.forward(), toPoint), 1.f, 1e-5f);
  }
  EXPECT_EQ(brain->liveCamera(), vcam);
}

TEST_F(CameraBrainTest, TheHighestPriorityActiveCameraIsLive) {
  std::vector<float> fields;
  brain->applyFieldOfView = [&](float degrees) { fields.push_back(degrees); };
  VirtualCamera* menu = Vcam("menu", 10);
  menu->transform().SetPosition({0, 1, 0});
  menu->fieldOfView = 40.f;
  VirtualCamera* play = Vcam("play", 20);
  play->transform().SetPosition({0, 2, 0});
  play->transform().SetEulerAngles({30, 0, 0});
  Step();
  EXPECT_EQ(brain->liveCamera(), play);
  EXPECT_EQ(brain->transform().position(), (Vector3{0, 2, 0}));
  EXPECT_EQ(brain->transform().rotation(), Quaternion::Euler(30, 0, 0));
  play->gameObject().SetActive(false);
  Step(2);
  EXPECT_EQ(brain->liveCamera(), menu);
  EXPECT_EQ(brain->transform().position(), (Vector3{0, 1, 0}));
  VirtualCamera* tie = Vcam("tie", 10);  // equal priority: the one enabled last wins
  Step();
  EXPECT_EQ(brain->liveCamera(), tie);
  // Four steps give three entries, one each for play, menu and tie, so the value is not sent every
  // frame. Play and tie set no field, so 60 is what a virtual camera starts with.
  EXPECT_EQ(fields, (std::vector<float>{60.f, 40.f, 60.f}));
}

TEST_F(CameraBrainTest, DampingClosesTheGapOverTimeAndACutIsHard) {
  VirtualCamera* vcam = Vcam("vcam", 10);
  Step();  // the first frame on a camera cuts to it
  EXPECT_EQ(brain->transform().position(), Vector3::zero());
  vcam->damping = 0.5f;
  vcam->transform().SetPosition({10, 0, 0});
  Step();
  const float first = brain->transform().position().x;
  EXPECT_GT(first, 0.f);
  EXPECT_LT(first, 1.f);
  StepSeconds(0.5f);
  // At damping 0.5, half a second leaves e^-1 of the gap, which puts x near 6.32. The extra single
  // step before it brings x to about 6.44, within the tolerance of 0.2.
  EXPECT_NEAR(brain->transform().position().x, 10.f * (1.f - std::exp(-1.f)), 0.2f);
  StepSeconds(5.f);
  EXPECT_NEAR(brain->transform().position().x, 10.f, 1e-3f);
}

}  // namespace
