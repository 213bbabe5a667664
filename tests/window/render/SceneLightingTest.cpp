#include "platform/render/backend/SceneLighting.h"

#include <gtest/gtest.h>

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
  testing::TempFolder data_;
  World world_{WorldSettings{data_.path(), {}, 1}};
};

TEST_F(SceneLightingTest, ADirectionalLightShinesOnFacesTurnedToItOnly) {
  SceneLighting lighting;
  lighting.sky = lighting.ground = Vector3::zero();
  ASSERT_TRUE(lighting.Add(AddLight(LightType::Directional, {}, Vector3::down())));
  EXPECT_NEAR(lighting.Shade({}, Vector3::up()).x, 1, 1e-5f);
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
  for (int i = 0; i < SceneLighting::kMaxLights; ++i) EXPECT_TRUE(lighting.Add(AddLight(LightType::Directional, {}, Vector3::down())));
  EXPECT_FALSE(lighting.Add(AddLight(LightType::Directional, {}, Vector3::down())));
  EXPECT_EQ(lighting.count, SceneLighting::kMaxLights);
}

}  // namespace
}  // namespace engine
