#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

// A 4x4 float matrix stored column-major, as OpenGL takes it: element (row, col)
// is m[col * 4 + row]. Points are columns, so (A * B) applies B first.
//
// View space keeps the world's handedness: x right, y up, +z straight ahead of
// the camera. The projections map that to OpenGL clip space, where NDC is
// left-handed too, so no axis is flipped and winding seen on screen is the
// winding seen from the camera in the world.
struct Matrix4x4 {
    float m[16] = {};

    static Matrix4x4 identity();
    // Scale first, then rotate, then translate.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // Points at +z between near and far land in NDC z from -1 to 1. Degenerate
    // input (fov, aspect, near or far not positive, or near == far) gives identity.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    // Same axes as Perspective, without the divide; identity when an extent is empty.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // World to view: the inverse of the camera's TRS with unit scale.
    static Matrix4x4 ViewFromCamera(Vector3 cameraPosition, Quaternion cameraRotation);

    // With the perspective divide (a point at w == 0 goes to infinity).
    Vector3 MultiplyPoint(Vector3 point) const;
    // Affine part only: faster, and right for TRS and view matrices.
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    // Rotation and scale only, no translation: for directions.
    Vector3 MultiplyVector(Vector3 vector) const;

    // All zeros when the matrix is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;

    const float* data() const { return m; }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace engine
