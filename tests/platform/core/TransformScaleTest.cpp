/*
 * Builds a chain of three objects with a scale of 2 at its root and checks that positions are
 * converted correctly from local to world and back.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace {

// A grandparent's scale reaches a grandchild's placement, both ways.
TEST(TransformScale, NestedScaleAppliesToPointsAndPlacement) {
  engine::World world;
  engine::GameObject* root = world.CreateGameObject("root");
  engine::GameObject* mid = world.CreateGameObject("mid", &root->transform());
  engine::GameObject* leaf = world.CreateGameObject("leaf", &mid->transform());
  root->transform().SetLocalScale({2, 2, 2});
  mid->transform().SetLocalPosition({1, 0, 0});
  leaf->transform().SetLocalPosition({1, 0, 0});

  EXPECT_EQ(mid->transform().position(), (engine::Vector3{2, 0, 0}));
  EXPECT_EQ(leaf->transform().position(), (engine::Vector3{4, 0, 0}));
  // Mid's offset of 1 plus the point's 1, doubled by the root, gives 4.
  EXPECT_EQ(mid->transform().TransformPoint({1, 0, 0}), (engine::Vector3{4, 0, 0}));
  EXPECT_EQ(mid->transform().InverseTransformPoint({4, 0, 0}), (engine::Vector3{1, 0, 0}));

  // Mid lies at world x 2, so 6 is 4 further on, which the root's scale halves to a local 2.
  leaf->transform().SetPosition({6, 0, 0});
  EXPECT_EQ(leaf->transform().localPosition(), (engine::Vector3{2, 0, 0}));
  EXPECT_EQ(leaf->transform().position(), (engine::Vector3{6, 0, 0}));
}

}  // namespace
