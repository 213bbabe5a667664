/*
 * Checks that the generator repeats exactly for a seed and that its ranges and shapes keep to
 * their bounds. Seeds are fixed throughout, so the statistical checks give the same outcome on
 * each run and cannot fail by chance. Their limits still follow from the spread to be expected,
 * several standard deviations wide. Changing how a function consumes draws shifts what later calls
 * on the same object return and can upset these checks.
 */
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>

#include "tests/platform/math/MathTestUtil.h"

using engine::Quaternion;
using engine::Random;
using engine::Vector3;

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool anyDifferent = false;
    for (int i = 0; i < 100; ++i) {
        const uint32_t va = a.NextUInt();
        EXPECT_EQ(va, b.NextUInt());
        // Two seeds may agree on a single draw, so one difference within 100 is enough.
        anyDifferent = anyDifferent || va != c.NextUInt();
    }
    EXPECT_TRUE(anyDifferent);

    // Reseeding restarts the sequence, whatever was drawn before, and the ranges built on it
    // follow.
    a.Seed(7);
    b.Seed(7);
    EXPECT_EQ(a.Range(-5.0f, 5.0f), b.Range(-5.0f, 5.0f));
    EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(Random, SequenceIsFixedAcrossPlatforms) {
    // xoshiro128** seeded by splitmix64; values checked against a separate
    // reference implementation. A change here changes every seeded run.
    Random one;
    for (uint32_t expected : {1695105466u, 1423115009u, 634581793u, 1068227753u}) EXPECT_EQ(one.NextUInt(), expected);
    Random other(12345);
    for (uint32_t expected : {2314518269u, 2498321016u, 2055377852u, 4042509560u})
        EXPECT_EQ(other.NextUInt(), expected);
}

TEST(Random, IntRangeExcludesMax) {
    Random r(3);
    std::array<int, 4> counts{};
    for (int i = 0; i < 10000; ++i) {
        const int v = r.Range(-1, 3);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 3);
        // Shifts -1 to 2 onto the indices 0 to 3; the ASSERTs above keep the index in bounds by
        // leaving the test first.
        ++counts[static_cast<size_t>(v + 1)];
    }
    // The standard deviation of a count is sqrt(10000 * 0.25 * 0.75), about 43, so 250 is nearly
    // six of them.
    for (int count : counts) EXPECT_NEAR(count, 2500, 250);
    // An empty or reversed range returns the first argument.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    // The width is 2^32 - 1, which overflows int but fits in 32 unsigned bits.
    const int wide = r.Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
}

TEST(Random, FloatRangeReachesBothEnds) {
    // Seeds whose first draw is the lowest and the highest of the 2^24 + 1 steps.
    Random low(3054910);
    // Unlike the int version, the float range includes its maximum, and both ends must come out
    // exactly, without rounding.
    EXPECT_EQ(low.Range(-2.5f, 7.25f), -2.5f);
    Random high(19333426);
    EXPECT_EQ(high.Range(-2.5f, 7.25f), 7.25f);
    low.Seed(3054910);
    EXPECT_EQ(low.value(), 0.0f);
    high.Seed(19333426);
    EXPECT_EQ(high.value(), 1.0f);
}

TEST(Random, FloatRangeStaysInsideAndSpreadsEvenly) {
    Random r(11);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const float v = r.Range(0.1f, 0.3f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.3f);
        sum += v;
    }
    // The mean of 10000 draws over a width of 0.2 has a standard deviation of about 0.0006, a
    // fifth of the tolerance.
    EXPECT_NEAR(sum / 10000, 0.2, 0.003);
    EXPECT_EQ(r.Range(0.7f, 0.7f), 0.7f);
    // A reversed float range still spans both ends, where the int version gives its first
    // argument.
    const float reversed = r.Range(3.0f, 1.0f);
    EXPECT_GE(reversed, 1.0f);
    EXPECT_LE(reversed, 3.0f);
}

TEST(Random, BelowIsUnbiasedAndBounded) {
    Random r(5);
    std::array<int, 3> counts{};
    for (int i = 0; i < 9000; ++i) ++counts[r.Below(3)];
    for (int count : counts) EXPECT_NEAR(count, 3000, 250);
    // A bound of 0 leaves nothing to choose and must not reach a modulo or division.
    EXPECT_EQ(r.Below(0), 0u);
    EXPECT_EQ(r.Below(1), 0u);
}

TEST(Random, ShapesKeepToTheirBounds) {
    Random r(9);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LE(r.insideUnitSphere().sqrMagnitude(), 1.0f);
        EXPECT_LE(r.insideUnitCircle().sqrMagnitude(), 1.0f);
        EXPECT_NEAR(r.onUnitSphere().magnitude(), 1.0f, 1e-6f);
    }
}

TEST(Random, RotationUniformCoversAllDirections) {
    Random r(2024);
    Vector3 sum;
    constexpr int kDraws = 10000;
    for (int i = 0; i < kDraws; ++i) {
        const Quaternion q = r.rotationUniform();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        // Evenly spread rotations send forward in directions that cancel out, so the mean tends to
        // zero. A lean to one side would leave a longer mean.
        sum += q * Vector3::forward();
    }
    // Each component of the mean has a standard deviation of about 0.006.
    EXPECT_LT((sum / kDraws).magnitude(), 0.03f);
}
