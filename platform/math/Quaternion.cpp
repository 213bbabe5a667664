#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// The work is done in doubles: float quaternions lose visible degrees in
// acos/asin near their ends, and the gimbal test needs the digits.
struct Q {
    double x, y, z, w;
};
struct V {
    double x, y, z;
};

Q Mul(Q a, Q b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
double Dot4(Q a, Q b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
double Dot3(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V Cross3(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(V a) { return std::sqrt(Dot3(a, a)); }
V Scaled(V a, double s) { return {a.x * s, a.y * s, a.z * s}; }

Q Widen(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
V Widen(Vector3 v) { return {v.x, v.y, v.z}; }

Quaternion Narrow(Q q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

// Zero (or NaN) has no rotation in it; identity is the safe reading.
Q Unit(Q q) {
    const double length = std::sqrt(Dot4(q, q));
    if (!(length > 1e-12)) return {0, 0, 0, 1};
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Q AxisTurn(V unitAxis, double radians) {
    const double s = std::sin(radians * 0.5);
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(radians * 0.5)};
}

V AnyPerpendicular(V unit) {
    V p = Cross3({0, 1, 0}, unit);
    if (Length(p) < 1e-6) p = Cross3(unit, {1, 0, 0});
    return Scaled(p, 1.0 / Length(p));
}

Q FromTo(V from, V to) {
    const double lengthFrom = Length(from);
    const double lengthTo = Length(to);
    if (lengthFrom < 1e-9 || lengthTo < 1e-9) return {0, 0, 0, 1};
    from = Scaled(from, 1.0 / lengthFrom);
    to = Scaled(to, 1.0 / lengthTo);
    const double w = 1.0 + Dot3(from, to);
    if (w < 1e-12) {
        const V axis = AnyPerpendicular(from);
        return {axis.x, axis.y, axis.z, 0};
    }
    const V c = Cross3(from, to);
    return Unit({c.x, c.y, c.z, w});
}

// Rotation whose matrix has the given unit, orthogonal columns.
Q FromBasis(V right, V up, V forward) {
    const double m00 = right.x, m10 = right.y, m20 = right.z;
    const double m01 = up.x, m11 = up.y, m21 = up.z;
    const double m02 = forward.x, m12 = forward.y, m22 = forward.z;
    const double trace = m00 + m11 + m22;
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        return Unit({(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, s / 4});
    }
    if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        return Unit({s / 4, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s});
    }
    if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        return Unit({(m01 + m10) / s, s / 4, (m12 + m21) / s, (m02 - m20) / s});
    }
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    return Unit({(m02 + m20) / s, (m12 + m21) / s, s / 4, (m10 - m01) / s});
}

float WrapDegrees(double radians) {
    double degrees = radians * kRadToDeg;
    if (degrees < 0) degrees += 360.0;
    const float wrapped = static_cast<float>(degrees);
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

Q SlerpQ(Q a, Q b, double t) {
    a = Unit(a);
    b = Unit(b);
    double cosine = Dot4(a, b);
    if (cosine < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    double wa = 1.0 - t;
    double wb = t;
    // Nearly the same rotation: sin(angle) is too small to divide by; lerp is exact enough.
    if (cosine < 0.9999995) {
        const double angle = std::acos(cosine);
        const double sine = std::sin(angle);
        wa = std::sin((1.0 - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    return Unit({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

// Degrees between two rotations, from the turn that takes a to b.
double AngleBetween(Q a, Q b) {
    a = Unit(a);
    b = Unit(b);
    const Q turn = Mul({-a.x, -a.y, -a.z, a.w}, b);
    const double sine = std::sqrt(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z);
    return 2.0 * std::atan2(sine, std::abs(turn.w)) * kRadToDeg;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // A turn by +0 is known exactly (sine +0, cosine 1): an animated joint
    // swinging about one axis pays for one sine and cosine, not three.
    auto turn = [](V axis, double radians) {
        return radians == 0.0 && !std::signbit(radians) ? Q{0, 0, 0, 1} : AxisTurn(axis, radians);
    };
    const Q qx = turn({1, 0, 0}, x * kDegToRad);
    const Q qy = turn({0, 1, 0}, y * kDegToRad);
    const Q qz = turn({0, 0, 1}, z * kDegToRad);
    return Narrow(Mul(Mul(qy, qx), qz));
}

Quaternion Quaternion::Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 Quaternion::eulerAngles() const {
    const Q q = Unit(Widen(*this));
    // Rows of the rotation matrix Ry * Rx * Rz that carry the angles:
    // row 1 is (cos x sin z, cos x cos z, -sin x).
    const double m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    const double m01 = 2 * (q.x * q.y - q.w * q.z);
    const double m02 = 2 * (q.x * q.z + q.w * q.y);
    const double m10 = 2 * (q.x * q.y + q.w * q.z);
    const double m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const double m12 = 2 * (q.y * q.z - q.w * q.x);
    const double m22 = 1 - 2 * (q.x * q.x + q.y * q.y);

    const double sinX = std::clamp(-m12, -1.0, 1.0);
    const double cosX = std::sqrt(m10 * m10 + m11 * m11);
    // At x = +-90 y and z turn about the same axis and only their difference (or
    // sum) shows, in row 0; it goes to y. The margin swallows the float rounding
    // of a quaternion built at exactly 90, so such input reads back as 90, y, 0;
    // the rotation this gives is off by under 1e-5 radians.
    if (cosX < 1e-5) {
        const double angleY = sinX > 0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
        return {WrapDegrees(sinX > 0 ? kPi / 2 : -kPi / 2), WrapDegrees(angleY), 0.0f};
    }
    return {WrapDegrees(std::atan2(sinX, cosX)), WrapDegrees(std::atan2(m02, m22)), WrapDegrees(std::atan2(m10, m11))};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const V a = Widen(axis);
    const double length = Length(a);
    if (length < 1e-9) return identity();
    return Narrow(AxisTurn(Scaled(a, 1.0 / length), degrees * kDegToRad));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    V f = Widen(forward);
    const double length = Length(f);
    if (length < 1e-9) return identity();
    f = Scaled(f, 1.0 / length);
    V right = Cross3(Widen(up), f);
    const double rightLength = Length(right);
    if (rightLength < 1e-9) return Narrow(FromTo({0, 0, 1}, f));
    right = Scaled(right, 1.0 / rightLength);
    return Narrow(FromBasis(right, Cross3(f, right), f));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) { return Narrow(FromTo(Widen(from), Widen(to))); }

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return Narrow(SlerpQ(Widen(a), Widen(b), std::clamp(t, 0.0f, 1.0f)));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    return Narrow(SlerpQ(Widen(a), Widen(b), t));
}

Quaternion Quaternion::Nlerp(Quaternion a, Quaternion b, float t) {
    const double s = std::clamp(t, 0.0f, 1.0f);
    const Q qa = Widen(a);
    Q qb = Widen(b);
    if (Dot4(qa, qb) < 0) qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    return Narrow(Unit({qa.x + (qb.x - qa.x) * s, qa.y + (qb.y - qa.y) * s, qa.z + (qb.z - qa.z) * s,
                        qa.w + (qb.w - qa.w) * s}));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const double angle = AngleBetween(Widen(from), Widen(to));
    if (angle < 1e-9) return to;
    return Narrow(SlerpQ(Widen(from), Widen(to), std::min(1.0, maxDegrees / angle)));
}

float Quaternion::Angle(Quaternion a, Quaternion b) { return static_cast<float>(AngleBetween(Widen(a), Widen(b))); }

Quaternion Quaternion::Inverse(Quaternion q) {
    const double sqrLength = Dot4(Widen(q), Widen(q));
    if (!(sqrLength > 1e-24)) return identity();
    return Narrow({-q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength, q.w / sqrLength});
}

Quaternion Quaternion::normalized() const { return Narrow(Unit(Widen(*this))); }

}  // namespace engine
