/*
 * Builds, combines, inverts and applies 4x4 transforms for column vectors, with translation in the
 * fourth column. In a * b, b acts on a point first and a second. The builders set only the
 * elements that matter and count on a default matrix being all zero. Cameras look along +z, and
 * both projections map the near plane to depth -1 and the far plane to 1.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace engine {

namespace {

// Storage is column by column: At(0, 3) is 12, the x translation, while At(3, 0) is 3, in the
// bottom row.
constexpr int At(int row, int col) { return col * 4 + row; }

}  // namespace

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 r;
    r.m[At(0, 0)] = r.m[At(1, 1)] = r.m[At(2, 2)] = r.m[At(3, 3)] = 1;
    return r;
}

// Scales first, then rotates, then moves: with scale 2, no rotation and position (5, 0, 0), the
// point (1, 0, 0) goes to (7, 0, 0). The quaternion is used as given, so it must have unit length
// for the result to be a true rotation.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion q, Vector3 scale) {
    // The rotation's columns are where it sends x, y and z; written out so that
    // the all-zero quaternion reads as identity, as it does when rotating vectors.
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    const Vector3 columns[3] = {
        Vector3{1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)} * scale.x,
        Vector3{2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)} * scale.y,
        Vector3{2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)} * scale.z,
    };
    Matrix4x4 r;
    for (int col = 0; col < 3; ++col) {
        r.m[At(0, col)] = columns[col].x;
        r.m[At(1, col)] = columns[col].y;
        r.m[At(2, col)] = columns[col].z;
    }
    r.m[At(0, 3)] = position.x;
    r.m[At(1, 3)] = position.y;
    r.m[At(2, 3)] = position.z;
    r.m[At(3, 3)] = 1;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    // Values that would divide by zero or flip the view give identity instead; NaN fails these
    // comparisons too. A near plane beyond the far one is accepted.
    const bool usable = fovYDegrees > 0 && fovYDegrees < 180 && aspect > 0 && nearPlane > 0 && farPlane > 0 &&
                        nearPlane != farPlane;
    if (!usable) return identity();
    // A field of view of 90 degrees gives tan(45) = 1 and a focal of 1, so a point as high as it
    // is far lands on the top edge.
    const float focal = 1.0f / std::tan(fovYDegrees * 0.5f * 3.14159265358979323846f / 180.0f);
    Matrix4x4 r;
    r.m[At(0, 0)] = focal / aspect;
    r.m[At(1, 1)] = focal;
    // With near 1 and far 3 these two elements are 2 and -3: depth 1 gives (2 - 3) / 1 = -1, and
    // depth 3 gives (6 - 3) / 3 = 1.
    r.m[At(2, 2)] = (farPlane + nearPlane) / (farPlane - nearPlane);
    r.m[At(2, 3)] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    // w takes the depth ahead of the camera, which is +z here (not -z as in GL's own convention).
    r.m[At(3, 2)] = 1;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    if (left == right || bottom == top || nearPlane == farPlane) return identity();
    Matrix4x4 r;
    // Each axis maps its range onto [-1, 1]: left 0 and right 800 give a scale of 0.0025 and an
    // offset of -1, so x = 800 lands on 1.
    r.m[At(0, 0)] = 2.0f / (right - left);
    r.m[At(1, 1)] = 2.0f / (top - bottom);
    r.m[At(2, 2)] = 2.0f / (farPlane - nearPlane);
    r.m[At(0, 3)] = -(right + left) / (right - left);
    r.m[At(1, 3)] = -(top + bottom) / (top - bottom);
    r.m[At(2, 3)] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    r.m[At(3, 3)] = 1;
    return r;
}

// The rotation is normalized because the transpose is the inverse only for a pure rotation.
Matrix4x4 Matrix4x4::ViewFromCamera(Vector3 cameraPosition, Quaternion cameraRotation) {
    // A rotation's inverse is its transpose, so invert by hand rather than in general.
    const Matrix4x4 world = TRS(Vector3::zero(), cameraRotation.normalized(), Vector3::one());
    Matrix4x4 r = world.transpose();
    // The position has to be turned into the camera's axes before it is negated; the camera's own
    // position then maps to the origin.
    const Vector3 t = r.MultiplyVector(cameraPosition);
    r.m[At(0, 3)] = -t.x;
    r.m[At(1, 3)] = -t.y;
    r.m[At(2, 3)] = -t.z;
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    // The divide by w gives perspective its foreshortening. With a bottom row of (0, 0, 0, 1), w
    // is 1 and the result matches MultiplyPoint3x4.
    const float w = m[At(3, 0)] * p.x + m[At(3, 1)] * p.y + m[At(3, 2)] * p.z + m[At(3, 3)];
    return MultiplyPoint3x4(p) / w;
}

// Leaves out the bottom row, so it suits matrices from TRS or ViewFromCamera but not a perspective
// one.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return MultiplyVector(p) + Vector3{m[At(0, 3)], m[At(1, 3)], m[At(2, 3)]};
}

// Ignores translation, as a direction or an offset needs.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[At(0, 0)] * v.x + m[At(0, 1)] * v.y + m[At(0, 2)] * v.z,
            m[At(1, 0)] * v.x + m[At(1, 1)] * v.y + m[At(1, 2)] * v.z,
            m[At(2, 0)] * v.x + m[At(2, 1)] * v.y + m[At(2, 2)] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r.m[At(row, col)] = m[At(col, row)];
    return r;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactors in double, by 2x2 sub-determinants of the top and bottom row pairs.
    double a[4][4];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) a[row][col] = m[At(row, col)];

    // s0 to s5 take the column pairs 01, 02, 03, 12, 13 and 23 of rows 0 and 1; c0 to c5 take the
    // same pairs of rows 2 and 3.
    const double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    const double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];

    // Each s meets the c of the two columns it leaves out, so the indices in every product add up
    // to 5.
    const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // A singular matrix, such as a TRS with one scale of zero, has no inverse and yields the
    // default matrix. Only an exact zero counts; a tiny determinant still goes through and gives
    // very large elements.
    if (det == 0 || !std::isfinite(det)) return Matrix4x4{};
    const double k = 1.0 / det;

    const double b[4][4] = {
        {(a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k, (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k,
         (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k, (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k},
        {(-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k, (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k,
         (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k, (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k},
        {(a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k, (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k,
         (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k, (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k},
        {(-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k, (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k,
         (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k, (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k},
    };
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r.m[At(row, col)] = static_cast<float>(b[row][col]);
    return r;
}

// Chains read right to left: Perspective * ViewFromCamera * TRS takes a point from object to world
// to camera to clip space.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[At(row, k)] * b.m[At(k, col)];
            r.m[At(row, col)] = sum;
        }
    return r;
}

}  // namespace engine
