/*
 * Builds body parts under a bare zombie object, damages them and checks text, colour, physics
 * state and death reports. Two events are kept apart: a part explodes when its own health runs
 * out, which hides it and turns its collider off, and it detaches when it explodes or when the
 * part it is attached to does. Detaching is what raises onBodyPartDeath, once for a part, and the
 * fixture records those names in order in deaths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/player/PlayerOptions.h"
#include "combat/refs/LeanGameobjectPoolRef.h"
#include "combat/zombies/BodyPart.h"
#include "platform/packages/pool/GameObjectPool.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/WorldText.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Color;
using engine::GameObject;

class BodyParts : public testing_support::SceneFixture {
 protected:
  BodyParts() {
    engine::World::ConstructionScope scope(world());
    GameObject* pool = Make("Explosion Pool");
    pool->AddComponent<engine::GameObjectPool>()->prefab = engine::MakePrefab("Explosion", nullptr);
    pool->AddComponent<LeanGameobjectPoolRefSetter>()->SetLeanGameobjectPoolRef(explosions);
    zombie = Make("w1z1");
  }

  // Makes a part under the given parent, or directly under the zombie if there is none. The scope
  // closes on return, so the creation hooks see the final health and colours, and the caller gets
  // a part that already shows them.
  BodyPart* Part(const std::string& name, BodyPartType type, float maxHealth, engine::Transform* parent = nullptr) {
    engine::World::ConstructionScope scope(world());
    GameObject* object = Make(name, parent ? parent : &zombie->transform());
    object->AddComponent<engine::BoxCollider>();
    object->AddComponent<engine::Rigidbody>();
    // All parts begin with the same material, so a part has to tint a copy of its own or it would
    // recolour the others.
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
    Make("Health", &object->transform())->AddComponent<engine::WorldText>();
    auto* part = object->AddComponent<BodyPart>();
    part->bodyPartType = type;
    part->maxHealth = maxHealth;
    part->bodyPartExplosionFXRef = explosions;
    part->fullLifeColor = full;
    part->zeroLifeColor = zero;
    part->onBodyPartDeath.Subscribe([this](BodyPart* p) { deaths.push_back(p->name()); });
    return part;
  }
  static std::string Text(BodyPart* part) { return part->GetComponentInChildren<engine::WorldText>(true)->text(); }
  static Color Colour(BodyPart* part) { return part->GetComponent<engine::MeshRenderer>()->material().GetColor("_BaseColor"); }

  std::shared_ptr<LeanGameobjectPoolRef> explosions = std::make_shared<LeanGameobjectPoolRef>();
  std::shared_ptr<engine::Material> shared = engine::Material::Create("Skin", Color{0, 0, 1, 1});
  Color full{0, 1, 0, 1}, zero{1, 0, 0, 1};
  GameObject* zombie = nullptr;
  std::vector<std::string> deaths;
};

TEST_F(BodyParts, HealthTextAndColourFollowEachHit) {
  struct Case {
    float maxHealth;
    std::vector<std::string> texts;  // after creation, then after each hit
  };
  // Three hits destroy both: 3 ends at exactly 0, while 2.5 passes below to -0.5. The text shows
  // the negative value as it is, and whole numbers appear without decimals.
  const Case cases[] = {{3, {"3", "2", "1", "0"}}, {2.5f, {"2.5", "1.5", "0.5", "-0.5"}}};
  for (const Case& c : cases) {
    BodyPart* part = Part("Arm", BodyPartType::Arm, c.maxHealth);
    EXPECT_EQ(Text(part), c.texts[0]);
    EXPECT_EQ(Colour(part), full);
    // An attached part is kinematic, so physics does not pull it off the zombie.
    EXPECT_TRUE(part->GetComponent<engine::Rigidbody>()->isKinematic());
    for (std::size_t hit = 1; hit < c.texts.size(); ++hit) {
      EXPECT_FALSE(part->detached()) << "alive before hit " << hit;
      part->TakeDamage(1);
      EXPECT_EQ(Text(part), c.texts[hit]);
    }
    EXPECT_TRUE(part->detached()) << "explodes on the third bullet";
    // At -0.5 of 2.5 the health ratio would be -0.2, yet the colour stops at the zero-life end.
    EXPECT_EQ(Colour(part), zero);
    EXPECT_FALSE(part->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_FALSE(part->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(part->GetComponentInChildren<engine::WorldText>(true)->enabled());
  }
}

TEST_F(BodyParts, TheColourBlindPaletteRepaintsPartsAtOnceAndLaterHitsFollowIt) {
  BodyPart* hurt = Part("Arm", BodyPartType::Arm, 4);
  BodyPart* whole = Part("Leg", BodyPartType::UpperLeg, 4);
  // All 4 points go at once, so this part has already exploded when the palette changes and must
  // still be repainted.
  hurt->TakeDamage(4);
  EXPECT_EQ(Colour(hurt), zero);
  world().service<PlayerOptions>().SetColorBlindPalette(true);
  EXPECT_EQ(Colour(hurt), PlayerOptions::kColorBlindNoHealth);
  EXPECT_EQ(Colour(whole), PlayerOptions::kColorBlindFullHealth);
  // 4 - 2 = 2 leaves half the health, the midpoint between the two palette colours.
  whole->TakeDamage(2);
  EXPECT_EQ(Colour(whole), Color::Lerp(PlayerOptions::kColorBlindNoHealth, PlayerOptions::kColorBlindFullHealth, 0.5f));
  BodyPart* fresh = Part("Head", BodyPartType::Head, 2);
  EXPECT_EQ(Colour(fresh), PlayerOptions::kColorBlindFullHealth) << "a part made after the choice";
  world().service<PlayerOptions>().SetColorBlindPalette(false);
  EXPECT_EQ(Colour(whole), Color::Lerp(zero, full, 0.5f)) << "back to the designer's colours";
}

TEST_F(BodyParts, HalfHealthIsTheMidpointAndOwnMaterialsStayApart) {
  BodyPart* a = Part("A", BodyPartType::Chest, 4);
  BodyPart* b = Part("B", BodyPartType::Chest, 4);
  a->TakeDamage(2);
  // 2 of 4 is a ratio of 0.5, halfway from red (1, 0, 0) to green (0, 1, 0).
  EXPECT_EQ(Colour(a), (Color{0.5f, 0.5f, 0, 1}));
  EXPECT_EQ(Colour(b), full);
  // The shared material keeps its blue, so the tint went to the part's own copy.
  EXPECT_EQ(shared->GetColor("_BaseColor"), (Color{0, 0, 1, 1}));
}

TEST_F(BodyParts, AChestDetachesDepthFirstAndEveryPartReportsOnce) {
  BodyPart* chest = Part("Chest", BodyPartType::Chest, 1);
  BodyPart* armL = Part("Arm L", BodyPartType::Arm, 1, &chest->transform());
  BodyPart* armR = Part("Arm R", BodyPartType::Arm, 1, &chest->transform());
  BodyPart* head = Part("Head", BodyPartType::Head, 1, &chest->transform());
  // The order of this list is the order in which the parts come off.
  chest->_attachedBodyParts = {armL, armR, head};
  armR->TakeDamage(1);  // shot off first: it has come off already
  ASSERT_EQ(deaths, (std::vector<std::string>{"Arm R"}));
  chest->TakeDamage(1);
  // Arm R is passed over because it has detached before. Arm L and Head follow in list order, and
  // the chest reports last, after its attached parts.
  EXPECT_EQ(deaths, (std::vector<std::string>{"Arm R", "Arm L", "Head", "Chest"}));
  // A part that came off with its parent is still there and can be shot: it
  // explodes, but does not come off or report again.
  EXPECT_TRUE(head->GetComponent<engine::MeshRenderer>()->enabled());
  head->TakeDamage(1);
  EXPECT_FALSE(head->GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_EQ(deaths.size(), 4u);
  // A detached part has left the hierarchy and is no longer kinematic, so physics now moves it.
  EXPECT_EQ(head->transform().parent(), nullptr);
  EXPECT_FALSE(head->GetComponent<engine::Rigidbody>()->isKinematic());
}

TEST_F(BodyParts, ADetachedPartShrinksToNothingAfterASecond) {
  BodyPart* part = Part("Foot", BodyPartType::Foot, 1);
  part->TakeDamage(1);
  // At 0.9 s the part still has its full size, as shrinking waits for one second. By 0.9 + 1.2 =
  // 2.1 s it must have reached zero.
  StepSeconds(0.9f);
  EXPECT_GT(part->transform().localScale().x, 0.99f);
  StepSeconds(1.2f);
  EXPECT_NEAR(part->transform().localScale().x, 0.f, 1e-4f);
}

}  // namespace
