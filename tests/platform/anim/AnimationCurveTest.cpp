/*
 * Checks AnimationCurve by itself, without a world or frames: values between and beyond the keys,
 * tangents, adding and removing keys, and the wrap modes. The expected numbers follow from the
 * cubic Hermite form, where a segment depends on its two values, its two tangents and its length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/anim/AnimationCurve.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

TEST(AnimationCurveTest, LinearInsideAndHeldAtTheEndsBeyond) {
  // The slope is 5 per unit of time, so 2.5 gives 10 + 1.5 * 5 = 17.5.
  const AnimationCurve c = AnimationCurve::Linear(1, 10, 3, 20);
  struct Case {
    float t, value;
  } cases[] = {{1, 10}, {2, 15}, {2.5f, 17.5f}, {3, 20}, {0, 10}, {-100, 10}, {3.5f, 20}, {1e6f, 20}};
  for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.value, 1e-4f) << "t = " << k.t;
}

TEST(AnimationCurveTest, EaseInOutIsFlatAtBothEnds) {
  const AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-5f);
  // At 0.25 that is 0.1875 - 0.03125 = 0.15625.
  EXPECT_NEAR(c.Evaluate(0.25f), 0.15625f, 1e-5f);  // 3t^2 - 2t^3
  EXPECT_LT(c.Evaluate(0.01f), 0.001f);
  EXPECT_GT(c.Evaluate(0.99f), 0.999f);
}

TEST(AnimationCurveTest, TangentsShapeEachSegment) {
  // Flat start, slope 4 arriving at the second key.
  const AnimationCurve c{Keyframe(0, 0, 0, 0), Keyframe(2, 1, 4, 0)};
  const float s = 0.5f, dt = 2.f;
  // Comes to 0.5 - 1 = -0.5: the steep arrival makes the curve dip below both keys. The tangent is
  // scaled by dt because it is a slope over time, while s runs from 0 to 1.
  const float expected = (-2 * s * s * s + 3 * s * s) * 1 + (s * s * s - s * s) * dt * 4;
  EXPECT_NEAR(c.Evaluate(1.f), expected, 1e-5f);
  // The slope just before the end is the in-tangent.
  EXPECT_NEAR((c.Evaluate(2.f) - c.Evaluate(1.999f)) / 0.001f, 4.f, 0.05f);
  // An infinite tangent holds the value until the next key.
  const float inf = std::numeric_limits<float>::infinity();
  const AnimationCurve step{Keyframe(0, 3, 0, inf), Keyframe(1, 7, 0, 0)};
  EXPECT_EQ(step.Evaluate(0.99f), 3.f);
  EXPECT_EQ(step.Evaluate(1.f), 7.f);
}

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
  EXPECT_EQ(AnimationCurve().Evaluate(5), 0.f);
  const AnimationCurve one{Keyframe(2, 9)};
  EXPECT_EQ(one.Evaluate(-1), 9.f);
  EXPECT_EQ(one.Evaluate(5), 9.f);
  // Both keys fall on time 1 and times are unique, so one remains.
  EXPECT_EQ(AnimationCurve::Linear(1, 4, 1, 8).length(), 1);
  EXPECT_EQ(AnimationCurve::Constant(0, 1, 6).Evaluate(0.5f), 6.f);
}

TEST(AnimationCurveTest, KeysStaySortedAndTimesUnique) {
  AnimationCurve c;
  // AddKey returns the index at which the key landed, or -1 if it was refused. Time 1 goes between
  // 0 and 2 and gets index 1; a taken time and a NaN, which has no place in the order, are
  // refused.
  EXPECT_EQ(c.AddKey(2, 20), 0);
  EXPECT_EQ(c.AddKey(0, 0), 0);
  EXPECT_EQ(c.AddKey(1, 10), 1);
  EXPECT_EQ(c.AddKey(1, 99), -1);
  EXPECT_EQ(c.AddKey(std::nanf(""), 1), -1);
  ASSERT_EQ(c.length(), 3);
  EXPECT_EQ(c[2].time, 2.f);
  // An index beyond the keys is ignored.
  c.RemoveKey(7);
  c.RemoveKey(0);
  EXPECT_EQ(c.length(), 2);
  EXPECT_EQ(c[0].value, 10.f);
}

TEST(AnimationCurveTest, WrapModesRepeatOrMirrorBeyondTheKeys) {
  AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
  c.SetPostWrapMode(WrapMode::Loop);
  c.SetPreWrapMode(WrapMode::PingPong);
  EXPECT_NEAR(c.Evaluate(1.25f), 0.25f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(3.75f), 0.75f, 1e-5f);
  // Before the keys the curve is mirrored: -0.25 reads 0.25, and -1.25 is on its way back and
  // reads 2 - 1.25 = 0.75.
  EXPECT_NEAR(c.Evaluate(-0.25f), 0.25f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(-1.25f), 0.75f, 1e-5f);
}

}  // namespace
