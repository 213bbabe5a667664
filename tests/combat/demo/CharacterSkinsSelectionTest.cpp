/*
 * Tests how CharacterSkinsSelection shows one group of a character and one skin within it, and
 * hands that group's animator to HasSkin. Build makes a character with three differently shaped
 * groups and the wanted selection, and the tests read which objects are active and which names
 * were listed. They cover the selection made at creation, the random pick on the space key and the
 * random skin asked for through HasSkin.
 */
#include "combat/demo/CharacterSkinsSelection.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "combat/demo/HasSkin.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "tests/support/SceneFixture.h"

namespace ZIDIV::Demo {
namespace {

using engine::GameObject;
using engine::Mesh;
using engine::MeshKind;

// Three groups under one character: "Soldiers" with a skinned mesh per skin,
// "Blobs" with one renderer and three meshes, "Solo" with a single skinned mesh.
class CharacterSkinsSelectionTest : public testing_support::SceneFixture {
 protected:
  void Build(int type, int skin, bool soloShown = true) {
    // The scope spans the whole function because the selection's fields are filled in after
    // AddComponent. The tests read the outcome straight after Build, without stepping a frame.
    engine::World::ConstructionScope scope(world());
    GameObject* root = Make("Character");
    hasSkin_ = root->AddComponent<HasSkin>();
    soldiers_ = Group(*root, "Soldiers");
    for (const char* name : {"Soldier A", "Soldier B", "Soldier C"}) Renderer(*soldiers_, name);
    blobs_ = Group(*root, "Blobs");
    blobBody_ = Renderer(*blobs_, "Body");
    solo_ = Group(*root, "Solo");
    soloRenderer_ = Renderer(*solo_, "Only");
    // Set before the selection exists, so a test can tell whether the selection touched this
    // renderer.
    soloRenderer_->gameObject().SetActive(soloShown);

    selection_ = root->AddComponent<CharacterSkinsSelection>();
    selection_->player = hasSkin_;
    selection_->selectedSkinType = type;
    selection_->selectedSkin = skin;
    selection_->skins = {
        {&soldiers_->transform(), {}, true},
        {&blobs_->transform(), {Mesh::Primitive(MeshKind::Box), Mesh::Primitive(MeshKind::Sphere), Mesh::Named("blob")}, false},
        {&solo_->transform(), {}, true},
    };
  }

  GameObject* Group(GameObject& root, const char* name) {
    GameObject* group = Make(name, &root.transform());
    // The one parameter, isWalking, is what HasSkin's SetWalking and SetIdle switch.
    group->AddComponent<engine::Animator>(engine::AnimatorController::FromJson(
        nlohmann::json::parse(R"({"parameters": [{"name": "isWalking", "type": "bool"}], "states": [{"name": "Idle"}]})")));
    return group;
  }
  engine::SkinnedMeshRenderer* Renderer(GameObject& group, const char* name) {
    return Make(name, &group.transform())->AddComponent<engine::SkinnedMeshRenderer>();
  }
  // One flag for each child in child order, which is the order Build made the skins in.
  std::vector<bool> Shown(const GameObject& group) const {
    std::vector<bool> shown;
    for (engine::Transform* child : group.transform().children()) shown.push_back(child->gameObject().activeSelf());
    return shown;
  }
  // Returns the index of the last active group, or -1 when none is active. If groups 0 and 2 were
  // both active it would return 2, so a result of 0 also proves the later two hidden.
  int ShownGroup() const {
    int shown = -1, count = 0;
    for (const GameObject* g : {soldiers_, blobs_, solo_}) {
      if (g->activeSelf()) shown = count;
      count += 1;
    }
    return shown;
  }

  HasSkin* hasSkin_;
  CharacterSkinsSelection* selection_;
  GameObject *soldiers_, *blobs_, *solo_;
  engine::SkinnedMeshRenderer *blobBody_, *soloRenderer_;
};

TEST_F(CharacterSkinsSelectionTest, AtCreationOnlyTheSelectedGroupAndSkinShowAndThePlayerGetsTheGroupsAnimator) {
  Build(0, 1);
  EXPECT_EQ(ShownGroup(), 0);
  EXPECT_FALSE(blobs_->activeSelf());
  EXPECT_EQ(Shown(*soldiers_), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(selection_->_characterSkins, (std::vector<std::string>{"Soldier A", "Soldier B", "Soldier C"}));
  // Build never sets the animator on HasSkin; it arrives there through selection_->player.
  EXPECT_EQ(hasSkin_->animator.get(), soldiers_->GetComponent<engine::Animator>());

  hasSkin_->SetWalking();
  EXPECT_TRUE(hasSkin_->animator->GetBool("isWalking"));
  hasSkin_->SetIdle();
  EXPECT_FALSE(hasSkin_->animator->GetBool("isWalking"));
}

TEST_F(CharacterSkinsSelectionTest, ASingleRendererGroupNamesItsMeshesAndShowsTheSelectedOne) {
  Build(1, 2);
  EXPECT_EQ(ShownGroup(), 1);
  // With one renderer the names come from the meshes, each prefixed by its index; the box
  // primitive is named "Cube".
  EXPECT_EQ(selection_->_characterSkins, (std::vector<std::string>{"0 Cube", "1 Sphere", "2 blob"}));
  EXPECT_EQ(blobBody_->sharedMesh(), Mesh::Named("blob"));
  EXPECT_EQ(hasSkin_->animator.get(), blobs_->GetComponent<engine::Animator>());
}

TEST_F(CharacterSkinsSelectionTest, AGroupOfOneSkinnedMeshGetsOneEmptyNameAndItsRendererIsLeftAlone) {
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    // Skin 1 lies outside a group of one. Run with the renderer shown and hidden, this proves its
    // active state stays as Build left it, neither switched on nor off.
    Build(2, 1, shown);
    EXPECT_EQ(selection_->_characterSkins, (std::vector<std::string>{""}));
    EXPECT_EQ(soloRenderer_->gameObject().activeSelf(), shown);
    // The old character is destroyed and a frame stepped before the next round builds another.
    world().Destroy(&selection_->gameObject());
    Step();
  }
}

// The pick ranges are fixed at 0 to 3 for the group and 0 to 4 for the skin, so picks beyond the
// arrays are expected here and must simply show nothing.
TEST_F(CharacterSkinsSelectionTest, SpacePicksFromFourGroupsAndFiveSkinsWhateverTheArraysHold) {
  Build(0, 0);
  Step();
  bool sawNoGroup = false;
  for (int press = 0; press < 40; ++press) {
    input().TapKey(engine::Key::Space);
    Step();
    const int type = selection_->selectedSkinType, skin = selection_->selectedSkin;
    ASSERT_GE(type, 0);
    ASSERT_LT(type, 4);
    ASSERT_GE(skin, 0);
    ASSERT_LT(skin, 5);
    // Group 3 does not exist, so drawing it leaves all three groups hidden and ShownGroup gives
    // -1.
    EXPECT_EQ(ShownGroup(), type < 3 ? type : -1);
    sawNoGroup = sawNoGroup || type == 3;
    if (type == 0) {
      std::vector<bool> expected(3, false);
      // Skins 3 and 4 have no soldier, so for them the expected list stays all false.
      if (skin < 3) expected[static_cast<std::size_t>(skin)] = true;
      EXPECT_EQ(Shown(*soldiers_), expected);
    }
  }
  EXPECT_TRUE(sawNoGroup) << "a fourth group is drawn even with three";
  const int before = selection_->selectedSkinType;
  // This frame has no key tap, so the selection has to stay as it was.
  Step();
  EXPECT_EQ(selection_->selectedSkinType, before) << "only a press this frame picks";
}

TEST_F(CharacterSkinsSelectionTest, TheTypeListNamesTheGroupsAndARandomSkinStaysWithinTheShownGroup) {
  Build(0, 0);
  selection_->SetUpSkinTypesList();
  EXPECT_EQ(selection_->_characterSkinsTypes, (std::vector<std::string>{"Soldiers", "Blobs", "Solo"}));
  for (int i = 0; i < 20; ++i) {
    // The call goes to HasSkin, yet selection_ changes at once, without a frame in between. Unlike
    // the space key, it keeps to the three skins of the shown group.
    hasSkin_->SelectRandomSkin();
    ASSERT_LT(selection_->selectedSkin, 3);
    std::vector<bool> expected(3, false);
    expected[static_cast<std::size_t>(selection_->selectedSkin)] = true;
    EXPECT_EQ(Shown(*soldiers_), expected);
  }
}

}  // namespace
}  // namespace ZIDIV::Demo
