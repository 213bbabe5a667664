/*
 * Checks the lighting sums done on the CPU: directional and point lights, ambient, rim and fog.
 * Lights are made as components in a bare world, handed to a SceneLighting with Add, and the
 * result is read with Shade for a point and a normal. The rim and fog test sets the fields
 * directly and holds the combined EdgeAndFog against RimEdge, Fog and the written formula.
 */
#include "platform/render/backend/SceneLighting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "tests/platform/TempFolder.h"

namespace engine {
namespace {

class SceneLightingTest : public ::testing::Test {
 protected:
  Light& AddLight(LightType type, Vector3 position, Vector3 forward) {
    GameObject* go = world_.CreateGameObject("Light");
    go->transform().SetPosition(position);
    go->transform().SetRotation(Quaternion::LookRotation(forward));
    Light* light = go->AddComponent<Light>();
    light->SetType(type);
    return *light;
  }
  // The order matters: the folder must exist before the world takes its path, and it goes away
  // after the world does.
  testing::TempFolder data_;
  World world_{WorldSettings{data_.path(), {}, 1}};
};

TEST_F(SceneLightingTest, ADirectionalLightShinesOnFacesTurnedToItOnly) {
  SceneLighting lighting;
  // With no ambient, what Shade returns comes from the light alone.
  lighting.sky = lighting.ground = Vector3::zero();
  ASSERT_TRUE(lighting.Add(AddLight(LightType::Directional, {}, Vector3::down())));
  EXPECT_NEAR(lighting.Shade({}, Vector3::up()).x, 1, 1e-5f);
  // The normal is 45 degrees off the light, and the cosine of that is 0.7071.
  EXPECT_NEAR(lighting.Shade({}, Vector3{1, 1, 0}.normalized()).x, 0.70710678f, 1e-4f);
  EXPECT_EQ(lighting.Shade({}, Vector3::down()).x, 0);
}

TEST_F(SceneLightingTest, APointLightFadesToNothingAtItsRange) {
  SceneLighting lighting;
  lighting.sky = lighting.ground = Vector3::zero();
  Light& lamp = AddLight(LightType::Point, {0, 4, 0}, Vector3::forward());
  lamp.SetRange(8);
  lamp.SetIntensity(2);
  lighting.Add(lamp);
  // The lamp is 4 above the point, half its range of 8, and the surface faces it squarely. That
  // leaves 2 * 0.5 * 0.5 = 0.5. The point at y = -4 is 8 away, right at the range, and gets
  // exactly 0.
  EXPECT_NEAR(lighting.Shade({0, 0, 0}, Vector3::up()).x, 2 * 0.5f * 0.5f, 1e-4f);
  EXPECT_EQ(lighting.Shade({0, -4, 0}, Vector3::up()).x, 0);
}

TEST_F(SceneLightingTest, AmbientRunsFromGroundBelowToSkyAbove) {
  SceneLighting lighting;
  EXPECT_NEAR(lighting.Shade({}, Vector3::up()).x, lighting.sky.x, 1e-6f);
  EXPECT_NEAR(lighting.Shade({}, Vector3::down()).x, lighting.ground.x, 1e-6f);
}

TEST_F(SceneLightingTest, TakesAtMostFourLights) {
  SceneLighting lighting;
  // Add reports by its result whether there was room. A light that is refused leaves the count as
  // it was.
  for (int i = 0; i < SceneLighting::kMaxLights; ++i) EXPECT_TRUE(lighting.Add(AddLight(LightType::Directional, {}, Vector3::down())));
  EXPECT_FALSE(lighting.Add(AddLight(LightType::Directional, {}, Vector3::down())));
  EXPECT_EQ(lighting.count, SceneLighting::kMaxLights);
}

// The rim as the lit shader works it out (pow of the edge) and the fog from the eye's distance, whatever the power.
TEST_F(SceneLightingTest, RimAndFogTogetherAreEachAlone) {
  SceneLighting lighting;
  lighting.eye = {0, 2, -6};
  lighting.fogDensity = 0.6f;
  lighting.fogStart = 3;
  lighting.fogEnd = 12;
  // The points include one at the eye itself, where the direction to the eye has no length, and
  // one beyond the end of the fog.
  const struct {
    Vector3 at, normal;
  } points[] = {{{0, 0, 0}, Vector3::back()}, {{1, 0.5f, 2}, Vector3{1, 0, -1}.normalized()},
                {{-3, 1, 9}, Vector3::up()}, {{0, 2, -6}, Vector3::right()}, {{4, 0, 20}, Vector3::forward()}};
  // Whole and fractional powers are both tried, so a shortcut for some of them must still agree
  // with pow.
  for (const float power : {1.f, 2.5f, 3.f, 1.7f, 8.f}) {
    lighting.rimPower = power;
    for (const auto& p : points) {
      // Neither result can rightly be -1, so a value that was not written would show.
      float edge = -1, fog = -1;
      lighting.EdgeAndFog(p.at, p.normal, true, &edge, &fog);
      const float facing = std::clamp(Vector3::Dot(p.normal, (lighting.eye - p.at).normalized()), 0.f, 1.f);
      EXPECT_NEAR(edge, std::pow(1 - facing, power), 1e-5f) << "power " << power;
      EXPECT_NEAR(edge, lighting.RimEdge(p.at, p.normal), 1e-5f) << "power " << power;
      EXPECT_NEAR(fog, lighting.Fog(p.at), 1e-6f);
      lighting.EdgeAndFog(p.at, p.normal, false, &edge, &fog);
      EXPECT_EQ(edge, 0);
    }
  }
  // This point is 12 from the eye, the end of the fog, so it gets the full density. The next is
  // 4.5 away, 1.5 into a span of 9: 0.6 * 1.5 / 9 = 0.1.
  EXPECT_NEAR(lighting.Fog({0, 2, 6}), 0.6f, 1e-6f);
  EXPECT_NEAR(lighting.Fog({0, 2, -1.5f}), 0.6f * 1.5f / 9, 1e-6f);
}

}  // namespace
}  // namespace engine
