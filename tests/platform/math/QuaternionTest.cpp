/*
 * Fixes the rotation conventions of the engine and the limits of the Quaternion functions. Angles
 * are in degrees, positive yaw turns forward to the right, and Euler angles are applied z, then x,
 * then y. Most expected values are simple turns worked out by hand, which keeps a mistake shared
 * by two functions from hiding. Results are compared as rotated vectors through Near or as
 * rotations through SameRotation, because q and -q turn everything alike though their components
 * differ.
 */
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include "tests/platform/math/MathTestUtil.h"

using engine::Quaternion;
using engine::Vector3;
using math_test::Near;
using math_test::SameRotation;

namespace {

// Gives the other quaternion of the same rotation, to test that signs do not matter.
Quaternion Negated(Quaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }

}  // namespace

TEST(Quaternion, DefaultIsIdentity) {
    const Quaternion q;
    // The default is w = 1 and not all zeros, so an object left at its default is not turned.
    EXPECT_EQ(q.w, 1);
    EXPECT_EQ(q * (Vector3{1, 2, 3}), (Vector3{1, 2, 3}));
}

TEST(Quaternion, EulerTurnsTheWorldAxesByHand) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // Signs are where such code goes wrong: positive x pitches forward down, positive y turns it
    // right, and positive z lifts right up to up.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{0, 180, 0}, Vector3::right(), Vector3::left()},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected)) << testing::PrintToString(c.euler);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const Quaternion qx = Quaternion::AngleAxis(30, Vector3::right());
    const Quaternion qy = Quaternion::AngleAxis(45, Vector3::up());
    const Quaternion qz = Quaternion::AngleAxis(60, Vector3::forward());
    const Quaternion q = Quaternion::Euler(30, 45, 60);
    // The rightmost factor acts first, so the product reads y, x, z for the order z, x, y. The
    // reversed product must differ, or the check would prove nothing about the order.
    EXPECT_TRUE(q == qy * qx * qz);
    EXPECT_FALSE(q == qz * qx * qy);
    const Vector3 v{0.3f, -1.2f, 2};
    EXPECT_TRUE(Near(q * v, qy * (qx * (qz * v))));
}

TEST(Quaternion, CompositionAppliesRightOperandFirst) {
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    const Quaternion pitch = Quaternion::Euler(90, 0, 0);
    // Pitch forward down first, then yaw: still down.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward(), Vector3::down()));
    // Yaw to the right first, then pitch about x: right stays right.
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward(), Vector3::right()));
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 in, out;
    };
    // Results lie in 0 to 360, so -30 comes back as 330. An x of 120 comes back as 180 - 120 = 60,
    // with y and z each turned by 180. At x = 90 only y - z counts, so 30 and 20 read as y = 10;
    // at x = 270 it is y + z, so 40 and 10 read as 50.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{10, 200, 350}, {10, 200, 350}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{45, 0, 0}, {45, 0, 0}},
        {{300, 100, 20}, {300, 100, 20}},
        {{89, 10, 20}, {89, 10, 20}},
        {{0, 360, 720}, {0, 0, 0}},
        // x beyond 90 has a twin with x in range: same rotation, other angles.
        {{120, 0, 0}, {60, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        // Gimbal lock: y and z share an axis and z reads 0.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{270, 40, 10}, {270, 50, 0}},
        {{-90, 0, 0}, {270, 0, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(c.in);
        const Vector3 back = q.eulerAngles();
        EXPECT_TRUE(Near(back, c.out, 2e-3f)) << "from " << testing::PrintToString(c.in);
        // Angles can differ from the input and still be right, so the rotation rebuilt from them
        // is compared as well.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q)) << "from " << testing::PrintToString(c.in);
        for (int i = 0; i < 3; ++i) {
            // Near would let -0.001 pass for 0, so the half-open range [0, 360) is checked on its
            // own.
            EXPECT_GE(back[i], 0);
            EXPECT_LT(back[i], 360);
        }
    }
}

TEST(Quaternion, LookRotationByHand) {
    struct Case {
        Vector3 forward, up;
        Vector3 euler;
    };
    // Forward need not have unit length: (5, 0, 0) is a plain yaw of 90. With up given as right,
    // the roll is 270, because a roll of 90 would carry up to the left. A zero forward gives no
    // direction and yields the identity.
    const Case cases[] = {
        {Vector3::forward(), Vector3::up(), {0, 0, 0}},
        {{5, 0, 0}, Vector3::up(), {0, 90, 0}},
        {Vector3::back(), Vector3::up(), {0, 180, 0}},
        {{0, -1, 1}, Vector3::up(), {45, 0, 0}},
        {Vector3::forward(), Vector3::right(), {0, 0, 270}},
        // Forward parallel to up: +z is turned straight onto forward.
        {Vector3::down(), Vector3::up(), {90, 0, 0}},
        {Vector3::up(), Vector3::up(), {270, 0, 0}},
        {Vector3::zero(), Vector3::up(), {0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameRotation(Quaternion::LookRotation(c.forward, c.up), Quaternion::Euler(c.euler)))
            << testing::PrintToString(c.forward) << " up " << testing::PrintToString(c.up);
}

TEST(Quaternion, LookRotationKeepsUpOnItsSide) {
    const Vector3 forward{1, 2, -3};
    const Vector3 up{0.2f, 1, 0.1f};
    const Quaternion q = Quaternion::LookRotation(forward, up);
    EXPECT_TRUE(Near(q * Vector3::forward(), forward.normalized()));
    // The given up leans towards forward, with a dot product of 0.2 + 2 - 0.3 = 1.9, so it cannot
    // be kept as it is. Forward is met exactly, and the turned up is at right angles to it, on the
    // side of the given one.
    const Vector3 turnedUp = q * Vector3::up();
    EXPECT_NEAR(Vector3::Dot(turnedUp, forward), 0, 1e-5);
    EXPECT_GT(Vector3::Dot(turnedUp, up), 0);
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right(), up), 0, 1e-5) << "right is at right angles to the given up";
}

TEST(Quaternion, SlerpAndNlerpEndsAndMiddle) {
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    const Quaternion b = Quaternion::Euler(0, 130, 0);
    // The three static functions share one signature, so one loop can run them all. At t = 0.5
    // they agree by symmetry, at (10 + 130) / 2 = 70; elsewhere Nlerp and Slerp part.
    for (auto lerp : {&Quaternion::Slerp, &Quaternion::Nlerp, &Quaternion::Lerp}) {
        EXPECT_TRUE(SameRotation(lerp(a, b, 0), a));
        EXPECT_TRUE(SameRotation(lerp(a, b, 1), b));
        EXPECT_TRUE(SameRotation(lerp(a, b, 0.5f), Quaternion::Euler(0, 70, 0)));
        EXPECT_TRUE(SameRotation(lerp(a, b, 3), b)) << "t is clamped";
        EXPECT_TRUE(SameRotation(lerp(a, b, -1), a)) << "t is clamped";
        // The sign of b does not send the turn the long way round.
        EXPECT_TRUE(SameRotation(lerp(a, Negated(b), 0.5f), Quaternion::Euler(0, 70, 0)));
    }
}

TEST(Quaternion, SlerpKeepsConstantSpeedWhereNlerpDoesNot) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 120, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 30, 0)));
    // Nlerp blends along the chord. At a quarter of 120 degrees the blend has y = 0.2165 and w =
    // 0.875, a turn of about 27.8 degrees, more than the allowed 0.5 away from 30.
    EXPECT_FALSE(SameRotation(Quaternion::Nlerp(a, b, 0.25f), Quaternion::Euler(0, 30, 0), 0.5f));
    // Unclamped, t = 1.5 carries the turn on past b: 1.5 * 120 = 180.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::Euler(0, 180, 0)));
}

TEST(Quaternion, AngleBetweenRotations) {
    const Quaternion q = Quaternion::Euler(20, 30, 40);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90, 1e-3);
    // A yaw of 270 is 90 the other way, so the angle never needs to exceed 180.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 270, 0)), 90, 1e-3);
    // For 0.05 degrees the dot product is about 1 - 9.5e-8, while floats just below 1 are 6e-8
    // apart. An acos of that float would miss by more than the tolerance, so small angles need
    // another way. The axis here is not of unit length either.
    EXPECT_NEAR(Quaternion::Angle(q, q * Quaternion::AngleAxis(0.05f, {1, 1, 0})), 0.05f, 1e-3);
    EXPECT_NEAR(Quaternion::Angle(q, Negated(q)), 0, 1e-3);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 0, 0), Quaternion::Euler(180, 0, 0)), 180, 1e-3);
}

TEST(Quaternion, InverseUndoesTheTurn) {
    const Quaternion q = Quaternion::Euler(20, -70, 135);
    const Vector3 v{1, -2, 3};
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    EXPECT_TRUE(q * Quaternion::Inverse(q) == Quaternion::identity());
    const Quaternion doubled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    // Scaling a quaternion leaves its rotation alone, so after normalizing both inverses must
    // agree.
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(doubled).normalized(), Quaternion::Inverse(q)));
    // All zeros has no inverse; the identity stands in for a division by zero.
    EXPECT_TRUE(Quaternion::Inverse({0, 0, 0, 0}) == Quaternion::identity());
}

TEST(Quaternion, RotateTowardsStepsAndStops) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    // The step is in degrees: 10 of the 90 are turned.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 10), Quaternion::Euler(0, 10, 0)));
    // A step larger than the angle left lands on the target and does not pass it. With no angle
    // left, as in the next check, the step has nothing to be divided by and the target must still
    // come back.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500), to));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(to, to, 5), to));
}

TEST(Quaternion, FromToRotation) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite vectors have a zero cross product and so no axis of their own; some perpendicular
    // has to be chosen. Parallel ones need no turn. Lengths differ on purpose, since they must not
    // affect the result.
    const Case cases[] = {
        {Vector3::right(), Vector3::up()},
        {{1, 2, 3}, {-3, 0.5f, 2}},
        {Vector3::forward(), Vector3::back()},
        {Vector3::up(), {0, -4, 0}},
        {{1, 1, 1}, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // A rotation keeps lengths, so both sides are compared as unit vectors.
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized())) << testing::PrintToString(c.to);
        // An extra twist about the target would pass the check above; the equal angle shows that
        // the turn is the shortest one.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 1e-3);
    }
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()) == Quaternion::identity());
}

TEST(Quaternion, AngleAxisFollowsTheLeftHandedTurn) {
    // The axis (0, 3, 0) is not of unit length and must be normalized, or the turn would not be 90
    // degrees. A zero axis gives no turn.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, {0, 3, 0}) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(Quaternion::AngleAxis(90, Vector3::zero()) == Quaternion::identity());
}

TEST(Quaternion, EqualityIgnoresSignAndSmallNoise) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(q == Negated(q));
    // These two come out with opposite signs, about (0.707, -0.707) and (-0.707, 0.707) for y and
    // w.
    EXPECT_TRUE(Quaternion::Euler(0, 270, 0) == Quaternion::Euler(0, -90, 0));
    // The limit lies between 0.1 and 1 degree, where the dot product falls short of 1 by about
    // 3.8e-7 and 3.8e-5.
    EXPECT_TRUE(q == q * Quaternion::AngleAxis(0.1f, Vector3::up()));
    EXPECT_TRUE(q != q * Quaternion::AngleAxis(1, Vector3::up()));
}

TEST(Quaternion, ZeroQuaternionActsAsIdentity) {
    // There is no length to divide by, so rotating, normalizing and reading the angles each have
    // to fall back to the identity rather than collapse vectors to zero or give NaN.
    const Quaternion zero{0, 0, 0, 0};
    EXPECT_EQ(zero * (Vector3{1, 2, 3}), (Vector3{1, 2, 3}));
    const Quaternion n = zero.normalized();
    EXPECT_EQ(n.w, 1);
    EXPECT_TRUE(Near(zero.eulerAngles(), Vector3::zero()));
}
