/*
 * Exercises a camera rig that moves and turns either at once or over a duration, and the manager
 * that names the current controller. A timed move takes its first step in the call and further
 * ones as frames pass, which is why the tests count frames so closely. It leaves a handle in
 * positionLerp that outlives the move, and that handle makes later timed moves without the
 * override flag do nothing. Instant moves and resets don't pass through it, so a running move
 * carries on from wherever they put the rig.
 */
#include "kit/camera/CameraController.h"

#include <gtest/gtest.h>

#include "kit/camera/CameraManager.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "tests/support/SceneFixture.h"

namespace ZIDIV {
namespace {

using engine::Vector2;
using engine::Vector3;

// A rig at the origin with its camera on a child; 60 frames a second.
class CameraControllerTest : public testing_support::SceneFixture {
 protected:
  CameraControllerTest() {
    // The size the pixel conversions depend on: half of 1080 is 540 and a quarter of 1920 is 480.
    world().screen().SetSize(1080, 1920);
    engine::GameObject* rig = Make("Rig");
    rig->transform().SetPosition({1, 2, 3});
    camera = Make("Camera", &rig->transform())->AddComponent<engine::Camera>();
    controller = rig->AddComponent<CameraController>();
    Step();  // requests come inside a frame, which has a frame time
  }
  Vector3 position() const { return controller->transform().position(); }
  void MoveOverOneSecond(Vector3 target, bool overrideLerp = false, bool ignoreTimeScale = false) {
    controller->MoveCamera(target, true, 1.f, overrideLerp, ignoreTimeScale);
  }

  engine::Camera* camera = nullptr;
  CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, FindsItsCameraAndRemembersWhereItStarted) {
  EXPECT_EQ(controller->cam.get(), camera);
  EXPECT_EQ(controller->startPosition, (Vector3{1, 2, 3}));
  // Without the timed flag the rig jumps, which gives the reset something to undo.
  controller->MoveCamera({9, 9, 9}, false, 0, false, false);
  controller->ResetCamera();
  EXPECT_EQ(position(), (Vector3{1, 2, 3}));
}

TEST_F(CameraControllerTest, ScreenFractionsAndPixelsConvertBothWays) {
  EXPECT_EQ(controller->RatioToPixelPosition({0.5f, 0.25f}), (Vector2{540, 480}));
  // Fractions outside 0 to 1 must survive the round trip as well, so neither conversion may clamp
  // to the screen.
  for (Vector2 v : {Vector2{0.5f, 0.25f}, Vector2{-0.3f, 1.7f}, Vector2{0, 0}})
    EXPECT_EQ(controller->PixelToRatioPosition(controller->RatioToPixelPosition(v)), v);
}

TEST_F(CameraControllerTest, ATimedMoveCoversAGrowingShareOfWhatRemainsAndEndsOnTheTarget) {
  controller->transform().SetPosition({0, 0, 0});
  MoveOverOneSecond({60, 0, 0});
  // The first step runs in the calling frame: 1/60 of the way.
  EXPECT_NEAR(position().x, 1.f, 1e-4f);
  Step();
  // The second step covers 2/60 of the 59 still to go, not of the full 60: 1 + 59 * 2 / 60 is
  // about 2.97. The share is elapsed time over duration, so it reaches the whole remainder at one
  // second.
  EXPECT_NEAR(position().x, 1.f + 59.f * 2.f / 60.f, 1e-3f);
  Step(60);
  EXPECT_EQ(position().x, 60.f);
  // The handle is still set after arrival, which is what blocks a later move that doesn't
  // override.
  EXPECT_TRUE(controller->positionLerp.has_value());
}

TEST_F(CameraControllerTest, AZeroDurationPutsTheRigOnTheTargetAtOnce) {
  for (float duration : {0.f, -1.f}) {
    // The handle of the first pass would make the second move be ignored. Using the duration as x
    // gives each pass its own target, so a stale position can't satisfy the check.
    controller->positionLerp.reset();
    controller->MoveCamera({duration, 5, 5}, true, duration, false, false);
    EXPECT_EQ(position(), (Vector3{duration, 5, 5}));
  }
}

TEST_F(CameraControllerTest, ScaledMovesStandStillAtTimeScaleZeroAndRealTimeMovesEndOnTime) {
  world().time().SetTimeScale(0);
  Step();  // a paused frame
  controller->transform().SetPosition({0, 0, 0});
  MoveOverOneSecond({10, 0, 0});
  // The last argument ignores the time scale, so the turn finishes in the paused frames while the
  // move stands still.
  controller->RotateCamera(engine::Quaternion::Euler(0, 90, 0), true, 1.f, false, true);
  Step(120);
  EXPECT_EQ(position(), (Vector3{0, 0, 0}));
  EXPECT_LT(engine::Quaternion::Angle(controller->transform().rotation(), engine::Quaternion::Euler(0, 90, 0)),
            0.01f);
  world().time().SetTimeScale(1);
  // One frame more than the 60 that make up a second, as the paused frames added nothing to the
  // move.
  Step(61);
  EXPECT_EQ(position(), (Vector3{10, 0, 0}));
}

TEST_F(CameraControllerTest, ASecondTimedMoveIsIgnoredEvenLaterUnlessItOverrides) {
  controller->transform().SetPosition({0, 0, 0});
  controller->MoveCamera({1, 0, 0}, true, 0.f, false, false);  // done at once, yet its handle stays
  MoveOverOneSecond({0, 50, 0});
  Step(70);
  EXPECT_EQ(position(), (Vector3{1, 0, 0}));

  MoveOverOneSecond({0, 60, 0}, true);
  // With the step in the call this makes 30, half the duration. An even pace would be at 30, and
  // the growing share has the rig beyond it.
  Step(29);
  const Vector3 halfway = position();
  MoveOverOneSecond({0, 0, 0}, true);  // the first stops where it is; the second starts from there
  EXPECT_GT(halfway.y, 30.f);
  // The overriding move has also taken its first step already, 1/60 of the way from the halfway
  // point to 0.
  EXPECT_NEAR(position().y, halfway.y * (1.f - 1.f / 60.f), 1e-3f);
  Step(61);
  EXPECT_EQ(position(), (Vector3{0, 0, 0}));
}

TEST_F(CameraControllerTest, InstantMovesAndResetsDuringATimedMoveAreTakenBackTowardsItsTarget) {
  controller->transform().SetPosition({0, 0, 0});
  MoveOverOneSecond({10, 0, 0});
  Step(10);
  controller->MoveCamera({-100, 0, 0}, false, 0, false, false);
  EXPECT_EQ(position(), (Vector3{-100, 0, 0}));
  Step();
  // One frame is enough to show that the timed move is still running and pulls the rig back.
  EXPECT_GT(position().x, -100.f);
  controller->ResetCamera();
  EXPECT_EQ(position(), (Vector3{1, 2, 3}));
  Step(60);
  EXPECT_EQ(position(), (Vector3{10, 0, 0}));
}

TEST_F(CameraControllerTest, TimedMovesStopWithTheController) {
  controller->transform().SetPosition({0, 0, 0});
  MoveOverOneSecond({10, 0, 0});
  controller->SetEnabled(false);
  // Read after the disabling, so the first step taken in the call is already part of it.
  const Vector3 stopped = position();
  Step(90);
  EXPECT_EQ(position(), stopped);
}

TEST_F(CameraControllerTest, TheManagerMakesItsDefaultControllerCurrentUntilThatControllerGoes) {
  {
    // The default controller is assigned while the scope is open, and the manager has made it
    // current by the time the scope closes.
    engine::World::ConstructionScope scope(world());
    auto* manager = Make("CameraManager")->AddComponent<CameraManager>();
    manager->defaultCameraController = controller;
  }
  EXPECT_EQ(CameraManager::CurrentCameraController(), controller);
  world().Destroy(&controller->gameObject());
  Step();
  EXPECT_EQ(CameraManager::CurrentCameraController(), nullptr);
}

}  // namespace
}  // namespace ZIDIV
