/*
 * Checks how a trail gathers points behind a moving object: one a frame while emitting, dropped by
 * age, and kept while the object is inactive. The bullet moves one unit along x in each Update, so
 * the x of a point tells the frame it was laid in.
 */
#include <gtest/gtest.h>

#include "platform/render/TrailRenderer.h"
#include "tests/support/SceneFixture.h"

namespace engine {
namespace {

class TrailRendererTest : public testing_support::SceneFixture {
 protected:
  // A bullet that moves 1 unit a frame along x.
  struct Mover : Component {
    void Update() override { transform().Translate({1, 0, 0}, Space::World); }
  };
};

TEST_F(TrailRendererTest, LaysPointsWhereTheObjectEndsEachFrameAndClearEmptiesThem) {
  GameObject* bullet = Make("bullet");
  bullet->AddComponent<Mover>();
  auto* trail = bullet->AddComponent<TrailRenderer>();
  Step(3);
  ASSERT_EQ(trail->positionCount(), 3);
  // After three frames the newest point is at x = 3 and not 2, so it is laid after that frame's
  // move.
  EXPECT_EQ(trail->points().back().position, (Vector3{3, 0, 0}));

  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  Step();
  ASSERT_EQ(trail->positionCount(), 1) << "a cleared trail starts again where the object is";
  EXPECT_EQ(trail->points().front().position, (Vector3{4, 0, 0}));
}

TEST_F(TrailRendererTest, PointsOlderThanTheTrailTimeGoAndPointsOutliveDeactivation) {
  GameObject* bullet = Make("bullet");
  bullet->AddComponent<Mover>();
  auto* trail = bullet->AddComponent<TrailRenderer>();
  trail->SetTime(0.1f);
  // Thirty frames are half a second, five times the trail time, so the oldest points have long
  // gone and the count is steady.
  Step(30);
  EXPECT_LE(trail->positionCount(), 7);  // 0.1 s at 60 frames a second, give or take the edges
  EXPECT_GE(trail->positionCount(), 6);

  const int kept = trail->positionCount();
  bullet->SetActive(false);
  Step(30);
  bullet->SetActive(true);
  EXPECT_EQ(trail->positionCount(), kept) << "a pooled bullet must clear its own trail";
}

TEST_F(TrailRendererTest, NotEmittingLaysNoPoints) {
  GameObject* bullet = Make("bullet");
  bullet->AddComponent<Mover>();
  auto* trail = bullet->AddComponent<TrailRenderer>();
  trail->SetEmitting(false);
  Step(5);
  EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
}  // namespace engine
