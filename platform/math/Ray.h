#pragma once

#include "platform/math/Vector3.h"

namespace engine {

// A half-line from origin along direction. Aggregate initialisation keeps the
// direction as given; Make() normalises it, which GetPoint's distances assume.
struct Ray {
    Vector3 origin;
    Vector3 direction;

    static Ray Make(Vector3 origin, Vector3 direction) { return {origin, direction.normalized()}; }
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
