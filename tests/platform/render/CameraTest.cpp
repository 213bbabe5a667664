/*
 * Checks the camera's conversions between screen, viewport and world space, and how the main
 * camera is chosen. Conversions are tested by round trips, where a point must come back to its
 * start, and by angles and positions worked out separately. The fixture's world supplies the
 * screen whose size sets the camera's pixel size and aspect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "tests/support/SceneFixture.h"

namespace engine {
namespace {

class CameraTest : public testing_support::SceneFixture {
 protected:
  // The position and the two-axis rotation are deliberately uneven, so a swapped axis or a missing
  // offset cannot cancel out. The tag is what lets Camera::main find the result.
  Camera* MakeCamera(bool orthographic = false) {
    GameObject* go = Make("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition({2, 5, -10});
    go->transform().SetRotation(Quaternion::Euler(20, -30, 0));
    auto* camera = go->AddComponent<Camera>();
    camera->SetOrthographic(orthographic);
    return camera;
  }
};

// Takes away the part of the offset that runs along the ray and measures the rest. This holds only
// for a direction of length 1, and it treats the ray as a full line, so a point behind the origin
// can also give 0.
float DistanceToRay(const Ray& ray, Vector3 p) {
  const Vector3 along = ray.direction * Vector3::Dot(p - ray.origin, ray.direction);
  return ((p - ray.origin) - along).magnitude();
}

void ExpectNear(Vector3 a, Vector3 b, float tolerance, const char* what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(CameraTest, ScreenPointsGoToWorldPointsOnTheirRayAndBack) {
  // The third number is the depth, which must survive the round trip too. The point at x = -50
  // lies off the screen, where conversions must still work.
  const Vector3 points[] = {
      {0, 0, 1}, {540, 960, 1}, {270, 480, 10}, {100, 900, 0.3f}, {539, 1, 250}, {-50, 1200, 5},
  };
  for (bool orthographic : {false, true}) {
    Camera* camera = MakeCamera(orthographic);
    for (Vector3 screen : points) {
      const Vector3 world = camera->ScreenToWorldPoint(screen);
      const Ray ray = camera->ScreenPointToRay(screen);
      SCOPED_TRACE(testing::Message() << (orthographic ? "orthographic" : "perspective") << " screen (" << screen.x
                                      << ", " << screen.y << ", " << screen.z << ")");
      EXPECT_NEAR(DistanceToRay(ray, world), 0, 1e-3f);
      EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5f);
      ExpectNear(camera->WorldToScreenPoint(world), screen, 2e-2f, "back to the screen");
      const Vector3 viewport = camera->WorldToViewportPoint(world);
      ExpectNear(camera->ViewportToScreenPoint(viewport), screen, 2e-2f, "through the viewport");
    }
    world().Destroy(&camera->gameObject());
    Step();
  }
}

TEST_F(CameraTest, ViewportCentreRayLooksForwardFromTheNearPlane) {
  Camera* camera = MakeCamera();
  const Ray ray = camera->ViewportPointToRay(Vector2{0.5f, 0.5f});
  ExpectNear(ray.direction, camera->transform().forward(), 1e-5f, "direction");
  // The ray starts on the near plane, not at the camera's position.
  ExpectNear(ray.origin, camera->transform().position() + camera->transform().forward() * camera->nearClipPlane(),
             1e-4f, "origin");
}

TEST_F(CameraTest, ViewportEdgesSpanTheFieldOfView) {
  Camera* camera = MakeCamera();
  camera->transform().SetRotation(Quaternion::identity());
  const Ray top = camera->ViewportPointToRay(Vector2{0.5f, 1});
  EXPECT_NEAR(Vector3::Angle(top.direction, Vector3::forward()), camera->fieldOfView() / 2, 1e-2f);
  // The field of view is vertical, so the sideways half angle depends on the aspect. The 30 is
  // half of a 60 degree field; with an aspect of 0.5625 the result is about 18 degrees.
  const float halfWidth = std::atan(std::tan(30 * Mathf::Deg2Rad) * camera->aspect()) * Mathf::Rad2Deg;
  EXPECT_NEAR(Vector3::Angle(camera->ViewportPointToRay(Vector2{1, 0.5f}).direction, Vector3::forward()), halfWidth,
              1e-2f);
}

TEST_F(CameraTest, PixelSizeFollowsTheScreen) {
  Camera* camera = MakeCamera();
  // Resizing after the camera exists shows that it follows the screen: 1080 / 1920 is 0.5625, and
  // the viewport point lands at 0.25 * 1080 = 270 and 0.75 * 1920 = 1440.
  world().screen().SetSize(1080, 1920);
  EXPECT_EQ(camera->pixelWidth(), 1080);
  EXPECT_EQ(camera->pixelHeight(), 1920);
  EXPECT_FLOAT_EQ(camera->aspect(), 0.5625f);
  ExpectNear(camera->WorldToScreenPoint(camera->ViewportToWorldPoint({0.25f, 0.75f, 3})), {270, 1440, 3}, 1e-2f,
             "a viewport point on the new screen");
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  GameObject* other = Make("Overlay Camera");
  other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(world()), nullptr);

  Camera* first = MakeCamera();
  Camera* second = MakeCamera();
  EXPECT_EQ(Camera::main(world()), first);
  // A disabled component and an inactive object are two separate ways to drop out, so each is
  // tried on its own camera.
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(world()), second);
  second->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(world()), nullptr);
}

}  // namespace
}  // namespace engine
