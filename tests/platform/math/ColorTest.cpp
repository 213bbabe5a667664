/*
 * Pins down channel-wise arithmetic, clamped and unclamped blending, and the equality of Color,
 * whose tolerance of about 1e-5 also decides the EXPECT_EQ checks on whole colors.
 */
#include "platform/math/Color.h"

#include <gtest/gtest.h>

#include "tests/platform/math/MathTestUtil.h"

using engine::Color;

TEST(Color, EqualityThresholdOnTheSquared4DDistance) {
    const Color base{0, 0, 0, 0};
    EXPECT_TRUE(base == (Color{9.9e-6f, 0, 0, 0}));
    EXPECT_FALSE(base == (Color{0, 0, 1.01e-5f, 0}));
    // Spread over all four channels: it is the 4D distance that counts.
    EXPECT_TRUE(base == (Color{4.9e-6f, 4.9e-6f, 4.9e-6f, 4.9e-6f}));
    // Four equal differences d have the length 2d: 4.9e-6 gives 9.8e-6, still equal, and 5.1e-6
    // gives 1.02e-5, already unequal.
    EXPECT_TRUE(base != (Color{5.1e-6f, 5.1e-6f, 5.1e-6f, 5.1e-6f}));
    EXPECT_FALSE(Color::white() == Color::white().WithAlpha(0.5f));
}

TEST(Color, LerpClampsAndUnclampedExtrapolates) {
    const Color from{0, 0.2f, 1, 1};
    const Color to{1, 0.4f, 0, 0};
    EXPECT_EQ(Color::Lerp(from, to, 0.5f), (Color{0.5f, 0.3f, 0.5f, 0.5f}));
    // A t of 4 or -4 stops at the nearer end, while the unclamped form runs on: red at t = 2 is 0
    // + 2 * 1 = 2.
    EXPECT_EQ(Color::Lerp(from, to, 4), to);
    EXPECT_EQ(Color::Lerp(from, to, -4), from);
    EXPECT_EQ(Color::LerpUnclamped(from, to, 2), (Color{2, 0.6f, -1, -1}));
}

TEST(Color, ArithmeticIsPerChannel) {
    EXPECT_EQ(Color::red() * Color::gray(), (Color{0.5f, 0, 0, 1}));
    EXPECT_EQ(Color::white() * 0.5f, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Color::red() + Color::green() - Color::black(), (Color{1, 1, 0, 1}));
    EXPECT_EQ(Color::clear().a, 0);
    EXPECT_EQ(Color::blue().WithAlpha(0.25f), (Color{0, 0, 1, 0.25f}));
}
