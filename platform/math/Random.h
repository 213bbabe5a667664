#pragma once

#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

// A seeded random source that gives the same sequence for the same seed on every
// platform and compiler: xoshiro128** seeded through splitmix64, integer-only
// draws, and shapes by rejection so that no libm function decides a result.
class Random {
public:
    explicit Random(uint32_t seed = 1);
    void Seed(uint32_t seed);

    // Uniform over all 32-bit values.
    uint32_t NextUInt();
    // Uniform in [0, bound), without modulo bias; 0 when bound is 0.
    uint32_t Below(uint32_t bound);

    // Both ends inclusive and both reachable: one of the 2^24 + 1 steps k / 2^24.
    float value();
    // Both ends inclusive; min > max is fine, the result then lies in [max, min].
    float Range(float min, float max);
    // max exclusive; min when max <= min.
    int Range(int min, int max);

    Vector3 insideUnitSphere();
    Vector2 insideUnitCircle();
    Vector3 onUnitSphere();
    // Uniform over all rotations.
    Quaternion rotationUniform();

private:
    uint32_t state_[4] = {};
};

}  // namespace engine
