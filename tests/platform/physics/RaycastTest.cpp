/*
 * Casts rays at three boxes in a row along z, or at a part hung on a moved parent, and checks
 * which one is hit, where and under which layer mask. Setup ends with a step that brings the
 * boxes' placements into the physics world. From then on a moved transform is seen by rays only
 * after another step or an explicit sync.
 */
#include "platform/core/Log.h"
#include "platform/physics/RaycastHit.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using engine::Vector3;
using physics_test::PhysicsFixture;

class Raycast : public PhysicsFixture {
 protected:
  void SetUp() override {
    physics().SetLayerName(8, "Zombie");
    physics().SetLayerName(9, "Wall");
    near_ = Box("near", {0, 0, 5}, {1, 1, 1});
    near_->SetLayer(8);
    far_ = Box("far", {0, 0, 10}, {1, 1, 1});
    far_->SetLayer(9);
    // The nearest of the three, with its front face at z = 1.5: a ray that wrongly heeded this
    // layer would stop here first.
    hidden_ = Box("hidden", {0, 0, 2}, {1, 1, 1});
    hidden_->SetLayer(2);  // "Ignore Raycast"
    Step();
  }
  engine::GameObject *near_ = nullptr, *far_ = nullptr, *hidden_ = nullptr;
};

TEST_F(Raycast, RespectsTheLayerMaskAndTheDistance) {
  const engine::Ray ray{{0, 0, 0}, {0, 0, 1}};
  struct Case {
    std::initializer_list<std::string_view> layers;
    float distance;
    const char* expected;  // nullptr: a miss
    float at;
  };
  // Each box is 1 unit deep, so the one centred at z = 5 has its front face at 4.5: a reach of 4.4
  // falls short and 4.6 gets there. An empty list of names gives a mask that hits nothing.
  const Case cases[] = {
      {{"Zombie", "Wall"}, 100.f, "near", 4.5f},
      {{"Wall"}, 100.f, "far", 9.5f},
      {{"Zombie"}, 4.4f, nullptr, 0.f},
      {{"Zombie"}, 4.6f, "near", 4.5f},
      {{}, 100.f, nullptr, 0.f},
  };
  for (const Case& c : cases) {
    engine::RaycastHit hit;
    const bool found = physics().Raycast(ray, hit, c.distance, physics().GetMask(c.layers));
    ASSERT_EQ(found, c.expected != nullptr) << c.distance;
    if (!found) continue;
    EXPECT_EQ(hit.gameObject()->name(), c.expected);
    EXPECT_EQ(hit.transform(), &hit.gameObject()->transform());
    EXPECT_NEAR(hit.distance, c.at, 1e-3f);
    EXPECT_EQ(hit.point, (Vector3{0, 0, c.at}));
    EXPECT_EQ(hit.normal, (Vector3{0, 0, -1}));
    EXPECT_EQ(hit.collider, hit.gameObject()->GetComponent<engine::Collider>());
  }
}

TEST_F(Raycast, DefaultMaskSkipsIgnoreRaycastAndAllSortsByDistance) {
  const engine::Ray ray{{0, 0, 0}, {0, 0, 2}};  // not unit length on purpose
  engine::RaycastHit hit;
  // No distance or mask is passed, so the defaults apply: the hidden box stands in front, yet the
  // near one is found.
  ASSERT_TRUE(physics().Raycast(ray, hit));
  EXPECT_EQ(hit.gameObject(), near_);
  const auto all = physics().RaycastAll(ray, 100.f, engine::LayerMask::Everything());
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject(), hidden_);
  EXPECT_EQ(all[1].gameObject(), near_);
  EXPECT_EQ(all[2].gameObject(), far_);
}

TEST_F(Raycast, UnknownLayerNamesAreReportedAndSkipped) {
  engine::LogCapture log;
  // The known name still gives its bit, 1 << 8, and the unknown one adds none.
  EXPECT_EQ(physics().GetMask({"Zombie", "Nope"}).value, 1u << 8);
  EXPECT_TRUE(log.Contains("Nope"));
  EXPECT_EQ(physics().NameToLayer("Wall"), 9);
  // Setup names only layers 8 and 9; this name is there without it.
  EXPECT_EQ(physics().LayerToName(2), "Ignore Raycast");
  EXPECT_EQ(physics().NameToLayer("Nope"), -1);
}

// A body part is kinematic and hangs on its zombie: a ray finds it where the zombie's animation put it.
TEST_F(Raycast, HitsAKinematicPartWhereItsMovedParentPutIt) {
  engine::GameObject* zombie = world().CreateGameObject("zombie");
  engine::GameObject* chest = Box("chest", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, &zombie->transform());
  chest->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  zombie->transform().SetPosition({20, 0, 0});
  zombie->transform().SetEulerAngles({0, 90, 0});
  // Turned 90 degrees about y, the parent's local +z points along world +x, so the chest lands at
  // (21, 1, 0). Its half depth of 0.25 puts the face the ray meets at z = -0.25.
  chest->transform().SetLocalPosition({0, 1, 1});  // the animation leans it forward, now along +x
  Step();
  engine::RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({{21, 1, -5}, {0, 0, 1}}, hit, 100.f, engine::LayerMask::Everything()));
  EXPECT_EQ(hit.gameObject(), chest);
  EXPECT_NEAR(hit.point.z, -0.25f, 1e-3f);
  // Where the chest was first placed there is nothing left to hit.
  EXPECT_FALSE(physics().Raycast({{0, 1, -5}, {0, 0, 1}}, 100.f, engine::LayerMask::Of(0)));
}

TEST_F(Raycast, SeesTransformMovesAfterSyncTransforms) {
  // The front face moves from z = 4.5 to 2.5, which are the distances expected before and after
  // the sync. The Zombie mask keeps the hidden box, which lies in front, out of both casts.
  near_->transform().SetPosition({0, 0, 3});
  engine::RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 100.f, physics().GetMask({"Zombie"})));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);  // the world still has the last step's placement
  physics().SyncTransforms();
  ASSERT_TRUE(physics().Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 100.f, physics().GetMask({"Zombie"})));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

}  // namespace
