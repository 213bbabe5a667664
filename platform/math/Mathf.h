#pragma once

#include <cmath>
#include <limits>

// Scalar helpers with the game engine's usual meanings; angles in degrees.
namespace engine::Mathf {

constexpr float PI = 3.14159265358979323846f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float, as the engine defines it: a floor for tolerances, not one itself.
constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

constexpr float Abs(float f) { return f < 0 ? -f : f; }
constexpr int Abs(int i) { return i < 0 ? -i : i; }
constexpr float Min(float a, float b) { return a < b ? a : b; }
constexpr int Min(int a, int b) { return a < b ? a : b; }
constexpr float Max(float a, float b) { return a > b ? a : b; }
constexpr int Max(int a, int b) { return a > b ? a : b; }
// 1 for zero too, as the engine's Sign does.
constexpr float Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }

// With min > max, a value below min reads min and anything else reads max.
constexpr float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
constexpr int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// 0 when a == b: there is no range to place the value in.
constexpr float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }

// t wrapped into [0, length]. A length of zero or less has no cycle: 0.
inline float Repeat(float t, float length) {
    if (!(length > 0)) return 0;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Goes 0 -> length -> 0 as t grows; same guard as Repeat.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2);
    return length > 0 ? length - Abs(t - length) : 0.0f;
}
// Shortest signed turn from current to target, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

inline bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8);
}

namespace detail {
// Float to int without the undefined behaviour of an out-of-range cast: NaN reads 0,
// anything beyond the int range reads the nearest end.
inline int SaturatingToInt(double whole) {
    if (std::isnan(whole)) return 0;
    if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}
}  // namespace detail

inline int FloorToInt(float f) { return detail::SaturatingToInt(std::floor(static_cast<double>(f))); }
inline int CeilToInt(float f) { return detail::SaturatingToInt(std::ceil(static_cast<double>(f))); }
// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), as the engine's Round does.
inline int RoundToInt(float f) {
    const double value = f;
    double rounded = std::floor(value + 0.5);
    if (rounded - value == 0.5 && std::fmod(rounded, 2.0) != 0) rounded -= 1;
    return detail::SaturatingToInt(rounded);
}

}  // namespace engine::Mathf
