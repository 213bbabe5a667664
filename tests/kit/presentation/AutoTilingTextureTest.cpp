/*
 * Checks two components that set a material's texture scale from the object's own scale, so that a
 * stretched object repeats its texture. One has finished when the construction scope closes and is
 * disabled from then on; the other does its work by the end of the first frame.
 */
#include "kit/presentation/AutoTilingTexture.h"

#include <gtest/gtest.h>

#include "kit/presentation/PlatformTiling.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/SceneFixture.h"

namespace ZIDIV::Utils {
namespace {

class TilingTest : public testing_support::SceneFixture {};

TEST_F(TilingTest, AutoTilingTextureTilesWithTheScaleAndSwitchesItselfOff) {
  engine::MeshRenderer* renderer = nullptr;
  AutoTilingTexture* tiling = nullptr;
  AutoTilingTexture* bareTiling = nullptr;
  {
    engine::World::ConstructionScope scope(world());
    engine::GameObject* wall = Make("Wall");
    wall->transform().SetLocalScale({4, 2, 1});
    renderer = wall->AddComponent<engine::MeshRenderer>();
    tiling = wall->AddComponent<AutoTilingTexture>();
    // There is no renderer here, and the component still has to switch itself off.
    bareTiling = Make("Bare")->AddComponent<AutoTilingTexture>();
  }
  EXPECT_EQ(renderer->material().mainTextureScale(), (engine::Vector2{4, 2}));
  EXPECT_FALSE(tiling->enabled());
  EXPECT_FALSE(bareTiling->enabled());
}

TEST_F(TilingTest, PlatformTilingRepeatsTheSecondMaterialFiveTimesAUnit) {
  engine::GameObject* platform = Make("Platform");
  platform->transform().SetLocalScale({3, 1, 8});
  auto* renderer = platform->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterials({engine::Material::Create("Top"), engine::Material::Create("Side")});
  platform->AddComponent<PlatformTiling>();
  Step();
  // The x scale of 3 times five gives 15. The depth of 8 plays no part, and y is set to 0.
  EXPECT_EQ(renderer->materials()[1]->mainTextureScale(), (engine::Vector2{15, 0}));
  EXPECT_EQ(renderer->materials()[0]->mainTextureScale(), (engine::Vector2{1, 1}));
}

}  // namespace
}  // namespace ZIDIV::Utils
