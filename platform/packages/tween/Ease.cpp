/*
 * Turns linear progress into eased progress with one formula per curve. EasedValue settles both
 * ends first, so the formulas only see values strictly between 0 and 1 and need not be exact at
 * the ends.
 */
#include "platform/packages/tween/Ease.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {
namespace {

// Sets the depth of the overshoot: InBack dips to about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at 1. As n is d squared, the first reaches 1 at t = 1/d; the second is
// centred on 1.5/d and runs from 1 down to 0.75 and back, since 0.25 + 0.75 = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float EasedValue(Ease ease, float t) {
  if (!(t > 0.f)) return 0.f;  // NaN reads as the start
  if (t >= 1.f) return 1.f;
  using Mathf::PI;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) / 2.f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.f - std::pow(1.f - t, 3.f);
    case Ease::InOutCubic: return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
    // Starts near 0.001 (2 to the power -10) rather than 0, which the check for the start above
    // covers.
    case Ease::InExpo: return std::pow(2.f, 10.f * t - 10.f);
    case Ease::OutExpo: return 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
    case Ease::InBack: return (kBack + 1.f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1.f;
      return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2.f * t, 2.f) * ((kBackInOut + 1.f) * 2.f * t - kBackInOut)) / 2.f
                      : (std::pow(2.f * t - 2.f, 2.f) * ((kBackInOut + 1.f) * (t * 2.f - 2.f) + kBackInOut) + 2.f) / 2.f;
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InSine: return 1.f - std::cos(t * PI / 2.f);
    case Ease::OutSine: return std::sin(t * PI / 2.f);
    case Ease::InOutSine: return -(std::cos(PI * t) - 1.f) / 2.f;
    case Ease::OutElastic: return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * (2.f * PI / 3.f)) + 1.f;
  }
  // Reached only by a value outside the enum, which then runs linearly.
  return t;
}

}  // namespace engine
