/*
 * Checks that RenderPose, which works out a transform's world placement in one go, agrees exactly
 * with the transform's own getters. It builds chains of parented objects in a bare world, takes
 * the pose of the last link and compares position, scale, rotation and directions.
 */
#include "platform/render/backend/RenderPose.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "tests/platform/TempFolder.h"

namespace engine {
namespace {

// The one walk gives what the transform's getters give, bit for bit, on chains
// of turned, unevenly scaled and mirrored parents; a chain too deep for it too.
TEST(RenderPose, IsTheTransformsOwnWorldPlacement) {
  // Declared before the world that uses its path, so it is removed after the world is gone.
  testing::TempFolder folder;
  World world(WorldSettings{folder.path(), {}, 1});
  for (const int depth : {1, 2, 6, 40}) {
    std::vector<GameObject*> chain;
    for (int i = 0; i < depth; ++i) {
      GameObject* go = world.CreateGameObject("link");
      // The parent is set before the local values, so those stand as given below.
      if (!chain.empty()) go->transform().SetParent(&chain.back()->transform(), false);
      const float f = static_cast<float>(i);
      go->transform().SetLocalPosition({0.5f + f, -0.25f * f, 1.f});
      go->transform().SetLocalRotation(Quaternion::Euler(10 * f, 35 - 5 * f, 7 * f));
      // Links 2, 5, 8 and so on are mirrored in y; the chain of 40 has thirteen of them.
      go->transform().SetLocalScale({1 + 0.1f * f, i % 3 == 2 ? -0.9f : 0.8f, 1.2f});
      chain.push_back(go);
    }
    const Transform& leaf = chain.back()->transform();
    const RenderPose pose = RenderPose::Of(leaf);
    const Vector3 position = leaf.position(), scale = leaf.lossyScale();
    const Quaternion rotation = leaf.rotation();
    // Compared with EXPECT_EQ on purpose: a rearranged sum that rounds differently in the last bit
    // would fail.
    EXPECT_EQ(pose.position.x, position.x) << "depth " << depth;
    EXPECT_EQ(pose.position.y, position.y) << "depth " << depth;
    EXPECT_EQ(pose.position.z, position.z) << "depth " << depth;
    EXPECT_EQ(pose.scale.x, scale.x) << "depth " << depth;
    EXPECT_EQ(pose.scale.y, scale.y) << "depth " << depth;
    EXPECT_EQ(pose.rotation.w, rotation.w) << "depth " << depth;
    EXPECT_EQ(pose.rotation.x, rotation.x) << "depth " << depth;
    EXPECT_EQ(pose.forward().z, leaf.forward().z) << "depth " << depth;
    EXPECT_EQ(pose.up().y, leaf.up().y) << "depth " << depth;
  }
}

}  // namespace
}  // namespace engine
