/*
 * A colour value with presets, blending and channel-wise arithmetic, usable in constant
 * expressions. The operators do not clamp, and they treat alpha like the other channels, so adding
 * two opaque colours gives an alpha of 2.
 */
#pragma once

namespace engine {

// A linear RGBA colour, each channel nominally in [0, 1].
struct Color {
    // The default equals clear(), not the opaque black().
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // The engine's yellow is this warm one, not (1, 1, 0).
    static constexpr Color yellow() { return {1, 0.921568632f, 0.0156862754f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // A t outside [0, 1] carries on along the line: from 0.2 to 0.6 at t = 2 gives 1.
    static constexpr Color LerpUnclamped(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    static constexpr Color Lerp(Color from, Color to, float t) {
        return LerpUnclamped(from, to, t < 0 ? 0 : (t > 1 ? 1 : t));
    }
};

constexpr Color operator+(Color p, Color q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
constexpr Color operator-(Color p, Color q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
constexpr Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, Color c) { return c * s; }
constexpr Color operator/(Color c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }

// Approximate on purpose, with the engine's own threshold on the squared 4D distance.
constexpr bool operator==(Color p, Color q) {
    // A difference of 0.000005 in one channel squares to 2.5e-11 and counts as equal; 0.00002
    // squares to 4e-10 and does not. Equality does not chain: p may equal q and q equal a third
    // colour that p differs from.
    const Color d = p - q;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 9.9999994e-11f;
}
constexpr bool operator!=(Color p, Color q) { return !(p == q); }

}  // namespace engine
