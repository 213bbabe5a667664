#include <gtest/gtest.h>

#include <random>

#include "tests/support/SceneFixture.h"

namespace {

using engine::Quaternion;

using TransformRotation = testing_support::SceneFixture;

// Normalising an already-unit float quaternion again can move a component by
// an ulp, so what a tween or a save restores would not read back as it was.
TEST_F(TransformRotation, AUnitRotationReadsBackBitForBitAndOthersAreNormalised) {
  engine::Transform& t = Make("t")->transform();
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> angle(-180.f, 180.f);
  for (int i = 0; i < 2000; ++i) {
    const Quaternion q = Quaternion::Euler(angle(rng), angle(rng), angle(rng)).normalized();
    t.SetLocalRotation(q);
    const Quaternion local = t.localRotation();
    ASSERT_TRUE(local.x == q.x && local.y == q.y && local.z == q.z && local.w == q.w) << i;
    t.SetRotation(q);
    const Quaternion world = t.rotation();
    ASSERT_TRUE(world.x == q.x && world.y == q.y && world.z == q.z && world.w == q.w) << i;
  }
  t.SetLocalRotation({0, 0, 0, 2});
  EXPECT_EQ(t.localRotation().w, 1.f);
  t.SetLocalRotation({0, 0, 0, 0});
  EXPECT_EQ(t.localRotation(), Quaternion::identity());
}

}  // namespace
