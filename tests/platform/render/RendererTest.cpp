/*
 * Checks when a mesh renderer shares a material and when it takes its own copy, what a material
 * answers for a missing colour, and which renderers the render system lists. Reading
 * sharedMaterial() leaves the sharing alone, while material() and materials() put a private
 * instance in the slot, which later shared reads then return.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/SceneFixture.h"

namespace engine {
namespace {

class RendererTest : public testing_support::SceneFixture {};

TEST_F(RendererTest, OwnMaterialOnFirstUseLeavesTheSharedOneAlone) {
  auto shared = Material::Create("Zombie", Color::green());
  auto* a = Make("arm")->AddComponent<MeshRenderer>();
  auto* b = Make("leg")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);

  // The first material() call makes the copy and stores it in the slot, so the red lands on a's
  // instance and shared stays green.
  a->material().SetColor("_BaseColor", Color::red());

  EXPECT_EQ(a->material().GetColor("_BaseColor"), Color::red());
  EXPECT_EQ(&a->material(), a->sharedMaterial().get()) << "one instance, made once";
  EXPECT_NE(a->sharedMaterial(), shared);
  EXPECT_EQ(a->sharedMaterial()->name, "Zombie (Instance)");
  EXPECT_EQ(b->sharedMaterial(), shared);
  EXPECT_EQ(shared->GetColor("_BaseColor"), Color::green());
  // This call gives b its own copy too, so the check that b still holds shared has to come before
  // it.
  EXPECT_EQ(b->material().color(), Color::green()) << "the other renderer copies the untouched original";
}

TEST_F(RendererTest, EveryMaterialSlotGetsItsOwnCopy) {
  auto top = Material::Create("Top");
  auto side = Material::Create("Side");
  auto* platform = Make("platform")->AddComponent<MeshRenderer>();
  platform->SetSharedMaterials({top, side});

  platform->materials()[1]->SetMainTextureScale({5, 0});

  EXPECT_EQ(platform->sharedMaterials()[1]->mainTextureScale(), (Vector2{5, 0}));
  EXPECT_EQ(side->mainTextureScale(), Vector2::one());
  EXPECT_EQ(side->GetTextureScale("_BaseMap"), Vector2::one()) << "_BaseMap and _MainTex are one texture";
}

TEST_F(RendererTest, RendererWithoutMaterialGetsADefaultOne) {
  auto* r = Make("bare")->AddComponent<MeshRenderer>();
  r->material().SetColor(Color::blue());
  // Reading blue back here shows that the default was stored in the slot and not handed out as a
  // temporary.
  EXPECT_EQ(r->sharedMaterial()->color(), Color::blue());
}

TEST_F(RendererTest, MissingColourPropertyIsReportedAndReadsClear) {
  // Begun before the read, so that it catches the message GetColor logs.
  LogCapture log;
  const auto m = Material::Create("Plain");
  EXPECT_FALSE(m->HasProperty("_EmissionColor"));
  EXPECT_EQ(m->GetColor("_EmissionColor"), Color::clear());
  EXPECT_TRUE(log.Contains("'Plain' has no colour property '_EmissionColor'"));
}

TEST_F(RendererTest, OnlyEnabledRenderersOnActiveObjectsAreDrawn) {
  GameObject* go = Make("part");
  auto* r = go->AddComponent<MeshRenderer>();
  // A reference to the live list: the checks below see it change without asking for it again.
  const auto& drawn = world().service<RenderSystem>().renderers();
  ASSERT_EQ(drawn.size(), 1u);

  r->SetEnabled(false);
  EXPECT_TRUE(drawn.empty());
  r->SetEnabled(true);
  go->SetActive(false);
  EXPECT_TRUE(drawn.empty());
  go->SetActive(true);
  // The renderer is enabled and its object active again by now, so only the destruction can
  // account for the empty list.
  world().Destroy(go);
  Step();
  EXPECT_TRUE(drawn.empty());
}

}  // namespace
}  // namespace engine
