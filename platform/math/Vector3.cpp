/*
 * Carries out the vector operations that need more than a line of arithmetic, keeping no state
 * between calls. Slerp and Angle widen their inputs to double and narrow the result at the end,
 * while the rest stay in float. Where a length is divided by, inputs too short for it are turned
 * away first with a fallback value.
 */
#include "platform/math/Vector3.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Shared by normalized and Slerp, so both agree on which vectors have no direction.
constexpr float kNormalizeEpsilon = 1e-5f;

// Doubles keep the arc maths exact enough near 0 and 180 degrees, where float
// acos and the perpendicular part lose most of their digits.
struct Dir {
    double x, y, z;
};

double Dot3(Dir a, Dir b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Dir Cross3(Dir a, Dir b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(Dir a) { return std::sqrt(Dot3(a, a)); }
Dir Scaled(Dir a, double s) { return {a.x * s, a.y * s, a.z * s}; }

// A unit vector at right angles to unit vector u, horizontal where u allows.
Dir AnyPerpendicular(Dir u) {
    Dir p = Cross3({0, 1, 0}, u);
    // With u = (0, 1, 0) the first cross product vanishes and could not be scaled to length 1;
    // crossing with x gives (0, 0, -1) instead.
    if (Length(p) < 1e-6) p = Cross3(u, {1, 0, 0});
    return Scaled(p, 1.0 / Length(p));
}

}  // namespace

Vector3 Vector3::normalized() const {
    const float length = magnitude();
    if (length < kNormalizeEpsilon) return zero();
    return *this / length;
}

float Vector3::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: throw std::out_of_range("Vector3 index " + std::to_string(index) + " is not 0, 1 or 2");
    }
}

// Returns the component itself, so v[1] = 2 writes y.
float& Vector3::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: throw std::out_of_range("Vector3 index " + std::to_string(index) + " is not 0, 1 or 2");
    }
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const Dir da{a.x, a.y, a.z};
    const Dir db{b.x, b.y, b.z};
    const double lengthA = Length(da);
    const double lengthB = Length(db);
    if (lengthA < kNormalizeEpsilon || lengthB < kNormalizeEpsilon) return LerpUnclamped(a, b, t);

    const Dir ua = Scaled(da, 1.0 / lengthA);
    const Dir ub = Scaled(db, 1.0 / lengthB);
    const double cosine = Dot3(ua, ub);
    // The part of ub at right angles to ua gives the plane of the arc.
    Dir perpendicular{ub.x - ua.x * cosine, ub.y - ua.y * cosine, ub.z - ua.z * cosine};
    // Since ua and ub have length 1, this length is the sine of the angle between them.
    const double sine = Length(perpendicular);
    if (sine < 1e-9) {
        // Same direction: there is no arc to turn along, so only the length changes. Opposite
        // vectors fit many arcs, and one is picked.
        if (cosine > 0) return LerpUnclamped(a, b, t);
        perpendicular = AnyPerpendicular(ua);
    } else {
        perpendicular = Scaled(perpendicular, 1.0 / sine);
    }

    // From (1, 0, 0) to (0, 0, 3) at t = 0.5, the angle is 45 degrees and the length 2, giving
    // about (1.414, 0, 1.414).
    const double angle = std::atan2(sine, cosine) * t;
    const double length = lengthA + (lengthB - lengthA) * t;
    const double c = std::cos(angle) * length;
    const double s = std::sin(angle) * length;
    return {static_cast<float>(ua.x * c + perpendicular.x * s), static_cast<float>(ua.y * c + perpendicular.y * s),
            static_cast<float>(ua.z * c + perpendicular.z * s)};
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqrDistance = toTarget.sqrMagnitude();
    // The sign is tested because squaring hides it: a step of -20 at distance 10 must move away,
    // not land on the target. Zero distance returns early, before the division by it.
    if (sqrDistance == 0 || (maxDistanceDelta >= 0 && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const Dir a{from.x, from.y, from.z};
    const Dir b{to.x, to.y, to.z};
    if (Length(a) * Length(b) < 1e-15) return 0;
    // atan2 of |a x b| and a . b stays accurate for tiny and near-straight angles.
    return static_cast<float>(std::atan2(Length(Cross3(a, b)), Dot3(a, b)) * (180.0 / 3.14159265358979323846));
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < 1e-15f) return zero();
    // Dividing by the squared length spares normalizing onNormal: (2, 3, 0) on (0, 5, 0) gives 15
    // / 25 = 0.6, hence (0, 3, 0).
    return onNormal * (Dot(vector, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    const float sqrLength = planeNormal.sqrMagnitude();
    // Project gives zero for the same short normal, so the two parts still add up to the vector.
    if (sqrLength < 1e-15f) return vector;
    return vector - planeNormal * (Dot(vector, planeNormal) / sqrLength);
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    const float sqrLength = vector.sqrMagnitude();
    if (sqrLength <= maxLength * maxLength) return vector;
    // The length is above zero here, having exceeded a square. (6, 8, 0) with a limit of 5 becomes
    // (3, 4, 0).
    return vector / std::sqrt(sqrLength) * maxLength;
}

}  // namespace engine
