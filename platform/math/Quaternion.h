#pragma once

#include "platform/math/Vector3.h"

namespace engine {

// A rotation as a unit quaternion. Angles at this API are degrees; a positive
// turn about y takes +z towards +x (left-handed world, y up, z forward).
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // z first, then x, then y: Euler(x, y, z) == y-turn * x-turn * z-turn.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees);
    // Angles that Euler() turns back into this rotation: x in [0, 90] or [270, 360),
    // each in [0, 360). At x = +-90 only y + z is defined, and it all goes to y.
    Vector3 eulerAngles() const;

    // A zero axis gives identity.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Forward along +z and up as near to `up` as forward allows. A zero forward
    // gives identity; a forward parallel to `up` turns +z onto forward directly.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // The shortest turn taking `from` to `to`; 180 degrees about some
    // perpendicular when they are opposite, identity when either is zero.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    // Shortest path. Slerp and Lerp clamp t to [0, 1]; Nlerp is Lerp's other name.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Nlerp(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return Nlerp(a, b, t); }
    // Turns at most maxDegrees from `from` towards `to`, never past it.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    // Degrees in [0, 180] between the two rotations.
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Inverse(Quaternion q);
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    // A (nearly) zero quaternion reads as identity.
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }
};

// (a * b) turns by b first, then by a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v. The all-zero quaternion leaves v as it is, like identity.
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

// True for the same rotation, also when the signs differ (q and -q turn alike).
constexpr bool operator==(Quaternion a, Quaternion b) {
    const float dot = Quaternion::Dot(a, b);
    return (dot < 0 ? -dot : dot) > 0.999999f;
}
constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

}  // namespace engine
