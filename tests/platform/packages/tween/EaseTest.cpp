/*
 * Checks the easing curves as plain functions from time to progress, with no world or tween
 * involved. One test runs the listed eases through the same rules at both ends, one compares known
 * values inside the range, and one samples the curves that leave the 0 to 1 band.
 */
#include <gtest/gtest.h>

#include "platform/packages/tween/Ease.h"

namespace {

using engine::Ease;
using engine::EasedValue;

// Kept by hand: an ease missing here skips the checks at both ends.
constexpr Ease kAll[] = {Ease::Linear,    Ease::InQuad,    Ease::OutQuad,  Ease::InOutQuad, Ease::InCubic,
                         Ease::OutCubic,  Ease::InOutCubic, Ease::InExpo,  Ease::OutExpo,   Ease::InOutExpo,
                         Ease::InBack,    Ease::OutBack,   Ease::InOutBack, Ease::OutBounce, Ease::InSine,
                         Ease::OutSine,   Ease::InOutSine, Ease::OutElastic};

TEST(Ease, EveryEaseStartsAtZeroAndLandsExactlyOnOne) {
  for (Ease ease : kAll) {
    SCOPED_TRACE(static_cast<int>(ease));
    EXPECT_EQ(EasedValue(ease, 0.f), 0.f);
    EXPECT_EQ(EasedValue(ease, 1.f), 1.f);
    // Times outside 0 to 1 give the end values, while values in between may still overshoot.
    EXPECT_EQ(EasedValue(ease, -0.5f), 0.f);
    EXPECT_EQ(EasedValue(ease, 1.5f), 1.f);
    // Continuous at both ends: a tween does not jump on its first or last frame.
    EXPECT_NEAR(EasedValue(ease, 1e-4f), 0.f, 0.01f);
    EXPECT_NEAR(EasedValue(ease, 1.f - 1e-4f), 1.f, 0.01f);
  }
}

TEST(Ease, ShapesAtTheMiddle) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // InQuad gives 0.5 * 0.5 = 0.25 and OutQuad mirrors it to 0.75. InOutQuad is taken at 0.25,
  // giving 2 * 0.0625 = 0.125, since its midpoint is 0.5 like Linear's.
  const Case cases[] = {
      {Ease::Linear, 0.5f, 0.5f},     {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},  {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.5f, 0.5f}, {Ease::InExpo, 0.5f, 0.03125f},   {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.5f, 0.5f},  {Ease::InOutSine, 0.5f, 0.5f},    {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710677f}, {Ease::OutBounce, 0.5f, 0.765625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(EasedValue(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(Ease, BackAndElasticOvershoot) {
  float lowest = 1.f, highest = 0.f, elasticHighest = 0.f;
  for (int i = 1; i < 100; ++i) {
    const float t = i / 100.f;
    lowest = std::min(lowest, EasedValue(Ease::InBack, t));
    highest = std::max(highest, EasedValue(Ease::OutBack, t));
    elasticHighest = std::max(elasticHighest, EasedValue(Ease::OutElastic, t));
  }
  EXPECT_LT(lowest, -0.09f);  // the classic 10 % pull-back
  EXPECT_GT(highest, 1.09f);
  EXPECT_GT(elasticHighest, 1.f);
}

}  // namespace
