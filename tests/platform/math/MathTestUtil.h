/*
 * Gives the math tests readable failure text and comparisons with a tolerance. The PrintTo
 * overloads sit in the namespace of the types they print, because googletest finds them by
 * argument-dependent lookup. Near and SameRotation use them through PrintToString and return an
 * AssertionResult, so a failing EXPECT_TRUE shows the values and not just false.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

// Readable values in failure messages.
inline void PrintTo(Vector2 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(Vector3 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(Quaternion q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") euler ";
    // Picks the Vector3 overload, which has to be declared above this function.
    PrintTo(q.eulerAngles(), os);
}
inline void PrintTo(Color c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")"; }

}  // namespace engine

namespace math_test {

// The tolerance bounds the length of the difference, not each component, and is inclusive. A NaN
// length compares false and so fails.
inline testing::AssertionResult Near(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-5f) {
    if ((actual - expected).magnitude() <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(actual) << " is not within " << tolerance << " of "
                                       << testing::PrintToString(expected);
}

// The same rotation, whatever the quaternions' signs.
inline testing::AssertionResult SameRotation(engine::Quaternion actual, engine::Quaternion expected,
                                             float degrees = 1e-3f) {
    // The angle is in degrees and is 0 for q against -q, which a comparison of components would
    // call different.
    const float angle = engine::Quaternion::Angle(actual, expected);
    if (angle <= degrees) return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(actual) << " is " << angle << " degrees from "
                                       << testing::PrintToString(expected);
}

}  // namespace math_test
