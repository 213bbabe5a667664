/*
 * Checks the scalar helpers against values worked out by hand, mostly one call per expectation,
 * with tables where one input feeds several functions. Results that floats hold exactly are
 * compared with EXPECT_EQ; those that may pick up rounding, such as wrapped angles, use
 * EXPECT_FLOAT_EQ, which allows 4 units in the last place. The edge cases fix what callers get for
 * empty ranges, out-of-range t, NaN and values too large for int.
 */
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Mathf = engine::Mathf;

TEST(Mathf, ClampAndInverseLerp) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 25), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(10, 10, 10), 0.0f) << "an empty range has no position in it";
    EXPECT_EQ(Mathf::Lerp(2, 4, 3), 4.0f);
    // Without the clamp t = 3 gives 2 + 3 * (4 - 2) = 8; with it, t counts as 1 and the result is
    // the end, 4.
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 3), 8.0f);
}

TEST(Mathf, RepeatAndPingPong) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat has a cycle of length, PingPong one of twice that. For t = -0.5 and length 2, Repeat
    // adds one cycle and gives 1.5; PingPong wraps to 3.5 within 4, which is on the way back, so
    // it gives 4 - 3.5 = 0.5.
    const Case cases[] = {
        {0.5f, 2, 0.5f, 0.5f},
        {2.5f, 2, 0.5f, 1.5f},
        {5, 2, 1, 1},
        {-0.5f, 2, 1.5f, 0.5f},
        {4, 2, 0, 0},
        // No cycle to wrap into: 0 rather than NaN.
        {3, 0, 0, 0},
        {3, -2, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat) << c.t << " over " << c.length;
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong) << c.t << " over " << c.length;
    }
}

TEST(Mathf, AnglesTakeTheShortWayRound) {
    struct Case {
        float current, target, delta;
    };
    // Differences are wrapped by whole turns into a half turn either way: 10 - 350 = -340 becomes
    // 20. Exactly half a turn stays positive, so 540 from 0 gives 180, not -180.
    const Case cases[] = {
        {10, 30, 20}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, 540, 180}, {-720, 90, 90},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta);
    // The result is current plus a part of the delta and is not wrapped: 350 + 20 * 0.5 = 360, not
    // 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 2), 370);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    // A step of 50 exceeds the 20 degrees left, so the target comes back as it was passed in, 10
    // and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
}

TEST(Mathf, MoveTowardsAndSmoothStep) {
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 4), 4.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 4), -4.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 3, 4), 3.0f);
    EXPECT_EQ(Mathf::SmoothStep(10, 20, 0), 10.0f);
    EXPECT_EQ(Mathf::SmoothStep(10, 20, 0.5f), 15.0f);
    EXPECT_EQ(Mathf::SmoothStep(10, 20, 2), 20.0f);
    // The curve is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
}

TEST(Mathf, RoundingToInt) {
    struct Case {
        float f;
        int round, floor, ceil;
    };
    // Ties go to the even neighbour, so 2.5 and 3.5 round to 2 and 4. The negative rows tell floor
    // and ceil from plain truncation.
    const Case cases[] = {
        {2.5f, 2, 2, 3}, {3.5f, 4, 3, 4}, {-2.5f, -2, -3, -2}, {-3.5f, -4, -4, -3},
        {2.4f, 2, 2, 3}, {-0.6f, -1, -1, 0},  {7, 7, 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.f), c.round) << c.f;
        EXPECT_EQ(Mathf::FloorToInt(c.f), c.floor) << c.f;
        EXPECT_EQ(Mathf::CeilToInt(c.f), c.ceil) << c.f;
    }
}

// Converting a float outside the range of int, or a NaN, is undefined behaviour in C++, so these
// values must be caught before the cast. NaN has no nearer end and gives 0.
TEST(Mathf, RoundingOutsideTheIntRangeSaturates) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    EXPECT_EQ(Mathf::RoundToInt(1e20f), kMax);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), kMin);
    EXPECT_EQ(Mathf::CeilToInt(std::numeric_limits<float>::infinity()), kMax);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
}

TEST(Mathf, ApproximatelyAndSign) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // 0.5 at 1e6 is a relative difference of 5e-7, the same as in the first case.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f)) << "the tolerance scales with the values";
    // Zero counts as positive, so a caller that multiplies by the sign does not lose its value.
    EXPECT_EQ(Mathf::Sign(0), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_FLOAT_EQ(Mathf::Deg2Rad * 180, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::Rad2Deg * Mathf::PI, 180);
}
