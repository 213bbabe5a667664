/*
 * Checks Vector3, and briefly Vector2, on values that can be worked out by hand. EXPECT_EQ on
 * vectors goes through their own operator==, which tolerates a distance of about 1e-5, so rounding
 * does not fail those checks. Where trigonometry adds more error, Near or EXPECT_NEAR sets the
 * tolerance openly. Much of the rest covers inputs without a direction or distance, which must
 * give a defined result and not NaN.
 */
#include "platform/math/Vector3.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/platform/math/MathTestUtil.h"

using engine::Vector2;
using engine::Vector3;
using math_test::Near;

TEST(Vector3, CrossIsLeftHandedLikeTheWorld) {
    // The components follow the usual formula, x cross y = z. With right, up and forward on those
    // axes, the result is left-handed.
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
}

TEST(Vector3, NormalizedIsZeroBelowTheThreshold) {
    EXPECT_EQ((Vector3{0, 3, 4}).normalized(), (Vector3{0, 0.6f, 0.8f}));
    // The limit lies between 9e-6 and 2e-5. Above it even a tiny vector gets full length; below it
    // the direction is mostly noise, and the result is zero.
    EXPECT_EQ((Vector3{2e-5f, 0, 0}).normalized(), Vector3::right());
    EXPECT_EQ((Vector3{9e-6f, 0, 0}).normalized(), Vector3::zero());
}

TEST(Vector3, EqualityIsApproximate) {
    EXPECT_TRUE((Vector3{1, 2, 3}) == (Vector3{1 + 9e-6f, 2, 3}));
    // The limit lies between 9e-6 and 1.1e-5. Such an equality is not transitive, so it does not
    // suit keys or hashing.
    EXPECT_FALSE((Vector3{0, 0, 0}) == (Vector3{0, 1.1e-5f, 0}));
    EXPECT_TRUE((Vector3{0, 0, 0}) != (Vector3{0, 0, 1.1e-5f}));
}

TEST(Vector3, IndexReadsWritesAndRejectsOutOfRange) {
    Vector3 v{1, 2, 3};
    v[2] = 7;
    // The const reference picks the const operator[], so reading and writing overloads are both
    // covered, the range check included.
    const Vector3& c = v;
    EXPECT_EQ(c[0], 1);
    EXPECT_EQ(c[1], 2);
    EXPECT_EQ(c[2], 7);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(c[-1], std::out_of_range);
}

TEST(Vector3, ConvertsToAndFromVector2) {
    EXPECT_EQ(Vector3::FromVector2({3, 4}), (Vector3{3, 4, 0}));
    EXPECT_EQ((Vector3{3, 4, 5}).xy(), (Vector2{3, 4}));
}

TEST(Vector3, LerpClampsAndUnclampedExtrapolates) {
    const Vector3 a{0, 0, 0}, b{10, -10, 4};
    EXPECT_EQ(Vector3::Lerp(a, b, 0.25f), (Vector3{2.5f, -2.5f, 1}));
    // A t of 2 stops at b, while the unclamped form below doubles the way from a.
    EXPECT_EQ(Vector3::Lerp(a, b, 2), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2), (Vector3{20, -20, 8}));
}

TEST(Vector3, SlerpFollowsTheArcWithLinearLength) {
    const Vector3 mid = Vector3::Slerp({10, 0, 0}, {0, 0, 20}, 0.5f);
    // Length and direction are blended apart: (10 + 20) / 2 = 15 long, at half of the 90 degrees.
    // A straight blend would give (5, 0, 10), only about 11.2 long.
    EXPECT_NEAR(mid.magnitude(), 15, 1e-4);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::right()), 45, 1e-3);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::forward()), 45, 1e-3);

    const Vector3 quarter = Vector3::Slerp({10, 0, 0}, {0, 0, 20}, 0.25f);
    // A quarter of the way is 10 + 0.25 * 10 = 12.5 long and 0.25 * 90 = 22.5 degrees round.
    EXPECT_NEAR(quarter.magnitude(), 12.5, 1e-4);
    EXPECT_NEAR(Vector3::Angle(quarter, Vector3::right()), 22.5, 1e-3);
}

TEST(Vector3, SlerpEndsAndEdgeCases) {
    const Vector3 a{0, 2, 0}, b{3, 0, 0};
    EXPECT_TRUE(Near(Vector3::Slerp(a, b, 0), a));
    EXPECT_TRUE(Near(Vector3::Slerp(a, b, 1), b));
    EXPECT_TRUE(Near(Vector3::Slerp(a, b, 5), b)) << "t is clamped";

    // Same direction: only the length changes.
    EXPECT_TRUE(Near(Vector3::Slerp({1, 0, 0}, {3, 0, 0}, 0.5f), {2, 0, 0}));

    // Opposite: some perpendicular at 90 degrees half way, horizontal for a horizontal pair.
    const Vector3 turned = Vector3::Slerp({2, 0, 0}, {-4, 0, 0}, 0.5f);
    // The length still runs from 2 to 4 and is 3 half way, although the pair gives no plane to
    // turn in.
    EXPECT_NEAR(turned.magnitude(), 3, 1e-4);
    EXPECT_NEAR(Vector3::Angle(turned, Vector3::right()), 90, 1e-3);
    EXPECT_NEAR(turned.y, 0, 1e-5);
    // A vertical pair needs an axis other than up, since turning about up would leave it where it
    // is.
    const Vector3 vertical = Vector3::Slerp({0, 1, 0}, {0, -1, 0}, 0.5f);
    EXPECT_NEAR(vertical.magnitude(), 1, 1e-5);
    EXPECT_NEAR(vertical.y, 0, 1e-5);

    // No direction to turn from: plain interpolation.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::zero(), {4, 0, 0}, 0.25f), {1, 0, 0}));
    // With one end zero the blend is 4 * (1 - 0.25) = 3 along the other's direction.
    EXPECT_TRUE(Near(Vector3::Slerp({0, 0, 4}, Vector3::zero(), 0.25f), {0, 0, 3}));
}

TEST(Vector3, AngleInDegrees) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    // Lengths do not matter, and a zero vector gives 0. In the last row the cosine is about 1.5e-8
    // short of 1, less than half a float step, so it would round to 1 and acos would give 0
    // degrees.
    const Case cases[] = {
        {Vector3::right(), Vector3::up(), 90},
        {Vector3::right(), {-5, 0, 0}, 180},
        {{1, 1, 0}, {3, 0, 0}, 45},
        {{2, 0, 0}, {2, 0, 0}, 0},
        {Vector3::zero(), Vector3::up(), 0},
        // Stays accurate where a float acos would not.
        {{1, 0, 0}, {1, 0.00017453293f, 0}, 0.01f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, 1e-4) << testing::PrintToString(c.to);
}

TEST(Vector3, MoveTowardsStepsWithoutOvershoot) {
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), (Vector3{3, 0, 0}));
    // The 10 units left are less than the step of 30, so the result is the target itself.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 30), (Vector3{10, 0, 0}));
    // At the target there is no direction to step along, and dividing by the distance would give
    // NaN.
    EXPECT_EQ(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 1), (Vector3{1, 1, 1}));
}

TEST(Vector3, ProjectionsAndClamp) {
    // The normal is not of unit length, so its square has to be divided out: 8 / 4 = 2 times (0,
    // 2, 0) is (0, 4, 0), which leaves (3, 0, 5). Project returns the part that is removed here.
    EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), (Vector3{3, 0, 5}));
    // A zero normal defines no plane, and the vector comes back unchanged.
    EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::zero()), (Vector3{3, 4, 5}));
    EXPECT_EQ(Vector3::Project({3, 4, 5}, {0, 2, 0}), (Vector3{0, 4, 0}));
    // The length of 50 is cut to 5, a factor of 0.1, with the direction kept. A vector already
    // shorter than the limit is not stretched.
    EXPECT_EQ(Vector3::ClampMagnitude({0, 30, 40}, 5), (Vector3{0, 3, 4}));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 4}, 10), (Vector3{0, 3, 4}));
}

TEST(Vector3, ComponentWiseHelpers) {
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, -6}), (Vector3{4, 10, -18}));
    EXPECT_EQ(Vector3::Min({1, 5, 3}, {4, 2, 3}), (Vector3{1, 2, 3}));
    EXPECT_EQ(Vector3::Max({1, 5, 3}, {4, 2, 3}), (Vector3{4, 5, 3}));
    EXPECT_EQ(2.0f * (Vector3{1, 2, 3}) - Vector3::one() / 2.0f, (Vector3{1.5f, 3.5f, 5.5f}));
}

TEST(Vector2, BasicsMatchVector3) {
    EXPECT_EQ((Vector2{3, 4}).magnitude(), 5);
    EXPECT_EQ((Vector2{3, 4}).normalized(), (Vector2{0.6f, 0.8f}));
    // Vector2 has a small-length limit too: 5e-6 gives zero and not (1, 0).
    EXPECT_EQ((Vector2{5e-6f, 0}).normalized(), Vector2::zero());
    EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 3), (Vector2{2, 4}));
    EXPECT_EQ(Vector2::Distance({1, 1}, {4, 5}), 5);
    // The same steps either side of 1e-5 as for Vector3, so a value compares alike in both types.
    EXPECT_TRUE((Vector2{1, 1}) == (Vector2{1, 1 + 9e-6f}));
    EXPECT_TRUE((Vector2{0, 0}) != (Vector2{1.1e-5f, 0}));
}
