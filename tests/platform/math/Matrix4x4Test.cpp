/*
 * Checks how Matrix4x4 builds, multiplies and inverts transforms, and the conventions that callers
 * rely on. Storage is column-major, products act on a point from right to left, the camera looks
 * along +z, and depth after projection runs from -1 at the near plane to 1 at the far plane.
 * Points are sent through the matrix and compared by Near, while inverses and fallbacks are
 * compared with the identity element by element. The quaternion tests hold the rotation
 * conventions that these expectations build on.
 */
#include "platform/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/math/MathTestUtil.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using math_test::Near;

namespace {

// Each element may be off by the tolerance, inclusive, and the first one beyond it is reported by
// its index in storage order. With a tolerance of 0 the match has to be exact.
testing::AssertionResult NearIdentity(const Matrix4x4& a, float tolerance = 1e-5f) {
    const Matrix4x4 id = Matrix4x4::identity();
    for (int i = 0; i < 16; ++i)
        if (std::abs(a.m[i] - id.m[i]) > tolerance)
            return testing::AssertionFailure() << "element " << i << " is " << a.m[i];
    return testing::AssertionSuccess();
}

}  // namespace

TEST(Matrix4x4, TrsIsColumnMajorAndScalesRotatesThenTranslates) {
    const Vector3 position{1, 2, 3};
    const Matrix4x4 trs = Matrix4x4::TRS(position, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Column-major storage puts the translation in elements 12 to 14; row-major storage would have
    // it in 3, 7 and 11.
    EXPECT_EQ(trs.m[12], 1);
    EXPECT_EQ(trs.m[13], 2);
    EXPECT_EQ(trs.m[14], 3);
    // Compares addresses: data() must point at the matrix's own array, not at a copy.
    EXPECT_EQ(trs.data(), trs.m);
    // Forward (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved to (3, 2, 3).
    // MultiplyVector leaves out the move, so directions do not pick up the position.
    EXPECT_TRUE(Near(trs.MultiplyPoint3x4(Vector3::forward()), position + Vector3::right() * 2));
    EXPECT_TRUE(Near(trs.MultiplyVector(Vector3::forward()), Vector3::right() * 2));
    EXPECT_TRUE(Near(trs.MultiplyPoint(Vector3::forward()), position + Vector3::right() * 2));
}

TEST(Matrix4x4, TrsRotatesLikeTheQuaternion) {
    const Quaternion q = Quaternion::Euler(25, -140, 70);
    const Vector3 v{0.5f, -3, 2};
    EXPECT_TRUE(Near(Matrix4x4::TRS(Vector3::zero(), q, Vector3::one()).MultiplyVector(v), q * v));
}

TEST(Matrix4x4, ProductAppliesTheRightOperandFirst) {
    const Matrix4x4 move = Matrix4x4::TRS({10, 0, 0}, Quaternion::identity(), Vector3::one());
    const Matrix4x4 turn = Matrix4x4::TRS(Vector3::zero(), Quaternion::Euler(0, 90, 0), Vector3::one());
    // Turning first gives (1, 0, 0), then the move gives (11, 0, 0). In the other order the moved
    // point (10, 0, 1) is swung about the origin to (1, 0, -10).
    EXPECT_TRUE(Near((move * turn).MultiplyPoint3x4(Vector3::forward()), {11, 0, 0}));
    EXPECT_TRUE(Near((turn * move).MultiplyPoint3x4(Vector3::forward()), {1, 0, -10}));
}

TEST(Matrix4x4, InverseRoundTrips) {
    // The scale differs per axis, so transposing the upper 3x3 part would not invert it. Both
    // orders of the product are checked.
    const Matrix4x4 trs = Matrix4x4::TRS({4, -5, 6}, Quaternion::Euler(10, 20, 30), {1, 2, 0.5f});
    EXPECT_TRUE(NearIdentity(trs * trs.inverse()));
    EXPECT_TRUE(NearIdentity(trs.inverse() * trs));
    const Matrix4x4 projection = Matrix4x4::Perspective(60, 9.0f / 16.0f, 0.3f, 100);
    EXPECT_TRUE(NearIdentity(projection * projection.inverse(), 1e-4f));
    // No structure at all: every cofactor matters.
    const Matrix4x4 dense{{2, -1, 0.5f, 3, 1, 4, -2, 0, 0.25f, 1, 3, -1, 5, -3, 2, 1}};
    EXPECT_TRUE(NearIdentity(dense * dense.inverse(), 1e-5f));
}

TEST(Matrix4x4, SingularInverseIsZero) {
    // A y scale of 0 flattens space and makes the determinant 0. The inverse is then all zeros,
    // which callers can test for, and not infinities or NaN.
    const Matrix4x4 flat = Matrix4x4::TRS(Vector3::one(), Quaternion::identity(), {1, 0, 1});
    for (float value : flat.inverse().m) EXPECT_EQ(value, 0);
}

TEST(Matrix4x4, PerspectiveKeepsPointsAheadOnPlusZInside) {
    const float nearPlane = 0.5f, farPlane = 50;
    const float aspect = 2;
    const Matrix4x4 p = Matrix4x4::Perspective(90, aspect, nearPlane, farPlane);
    // Depth runs from -1 to 1, not from 0 to 1, and the input z is positive ahead of the camera.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, nearPlane}).z, -1, 1e-5);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, farPlane}).z, 1, 1e-5);
    // tan(45) = 1: at depth 10 the top edge is y = 10 and the right edge x = 20.
    const Vector3 corner = p.MultiplyPoint({20, 10, 10});
    EXPECT_NEAR(corner.x, 1, 1e-5);
    EXPECT_NEAR(corner.y, 1, 1e-5);
    // Dividing by the depth gives x = 3 / 20 = 0.15 and y = -2 / 10 = -0.2. Depth is not linear: z
    // is already about 0.92 at 10 of 50 units.
    const Vector3 inside = p.MultiplyPoint({3, -2, 10});
    EXPECT_GT(inside.x, 0);
    EXPECT_LT(inside.y, 0);
    EXPECT_GT(inside.z, -1);
    EXPECT_LT(inside.z, 1);
    // Clip w is the depth ahead, so a point behind the camera gets a negative w and is clipped.
    const float wBehind = p.m[3] * 1 + p.m[7] * 1 + p.m[11] * -5 + p.m[15];
    EXPECT_LT(wBehind, 0);
}

TEST(Matrix4x4, PerspectiveRoundTripsThroughItsInverse) {
    const Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.3f, 200);
    const Matrix4x4 back = p.inverse();
    for (const Vector3 point : {Vector3{1, 2, 5}, Vector3{-3, 0.5f, 40}, Vector3{0, 0, 0.3f}})
        EXPECT_TRUE(Near(back.MultiplyPoint(p.MultiplyPoint(point)), point, 1e-3f)) << testing::PrintToString(point);
}

TEST(Matrix4x4, DegenerateProjectionsAreIdentity) {
    // No width, no depth range and left equal to right would each divide by zero. The tolerance of
    // 0 demands the exact identity.
    EXPECT_TRUE(NearIdentity(Matrix4x4::Perspective(60, 0, 0.3f, 100), 0));
    EXPECT_TRUE(NearIdentity(Matrix4x4::Perspective(60, 1, 5, 5), 0));
    EXPECT_TRUE(NearIdentity(Matrix4x4::Ortho(0, 0, 0, 10, -1, 1), 0));
}

TEST(Matrix4x4, OrthoMapsTheBoxOntoNdc) {
    const Matrix4x4 o = Matrix4x4::Ortho(0, 540, 0, 960, -1, 1);
    // The arguments run left, right, bottom, top, near, far. The lower left near corner goes to -1
    // on each axis and the opposite corner to 1.
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, -1}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({540, 960, 1}), {1, 1, 1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({270, 480, 0}), {0, 0, 0}));
}

TEST(Matrix4x4, ViewFromCameraPutsWhatTheCameraFacesOnPlusZ) {
    const Matrix4x4 back = Matrix4x4::ViewFromCamera({0, 0, -10}, Quaternion::identity());
    EXPECT_TRUE(Near(back.MultiplyPoint3x4(Vector3::zero()), {0, 0, 10}));

    const Quaternion rotation = Quaternion::Euler(0, 90, 0);
    const Vector3 position{5, 1, 0};
    const Matrix4x4 view = Matrix4x4::ViewFromCamera(position, rotation);
    // The camera at (5, 1, 0) faces +x, so a point 3 units further along x lies straight ahead at
    // z = 3.
    EXPECT_TRUE(Near(view.MultiplyPoint3x4({8, 1, 0}), {0, 0, 3}));
    EXPECT_TRUE(Near(view.MultiplyPoint3x4({5, 3, 0}), {0, 2, 0}));

    const Matrix4x4 general = Matrix4x4::ViewFromCamera({1, -2, 3}, Quaternion::Euler(30, 60, -20));
    // The view matrix is the inverse of the camera's own transform with unit scale, so their
    // product has to cancel out.
    EXPECT_TRUE(NearIdentity(general * Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(30, 60, -20), Vector3::one())));
}
