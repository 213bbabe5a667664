/*
 * Works out a frame's light on the CPU from plain values copied out of the settings and lights.
 * Take and Add (or AddDefault) fill the struct first; Shade, RimEdge, Fog and EdgeAndFog then only
 * read it, point by point. The rim and the fog also depend on eye, which no function here sets, so
 * the caller fills it in before asking for them.
 */
#include "platform/render/backend/SceneLighting.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace engine {
namespace {

// Eases with flat ends: a quarter of the way gives 0.0625 * 2.5 = 0.156, half way gives 0.5.
float SmoothStep(float from, float to, float x) {
  const float t = std::clamp((x - from) / (to - from), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

Vector3 Rgb(Color c) { return {c.r, c.g, c.b}; }

// x to the power p, by products and a square root where p is a whole or half number (the rim's usual 2.5 or 3):
// pow's own cost, paid at every vertex of a crowd, is most of the rim's.
float Power(float x, float p) {
  // Doubling makes half powers whole: 2.5 gives n = 5, so r starts at the root of x and is
  // multiplied by x twice. Negative powers, those above 8 and other fractions go to std::pow.
  const float twice = p * 2;
  if (twice >= 0 && twice <= 16 && twice == std::floor(twice)) {
    const int n = static_cast<int>(twice);
    float r = (n & 1) ? std::sqrt(x) : 1.f;
    for (int i = 0; i < n / 2; ++i) r *= x;
    return r;
  }
  return std::pow(x, p);
}

}  // namespace

void SceneLighting::Take(const RenderSettings& settings) {
  sky = Rgb(settings.ambientSky);
  ground = Rgb(settings.ambientGround);
  rimPower = settings.rimPower;
  fogDensity = std::clamp(settings.fogDensity, 0.f, 1.f);
  fogColor = Rgb(settings.fogColor);
  fogStart = settings.fogStartDistance;
  // Keeps the end past the start when the settings give equal or swapped distances, since the fog
  // divides by their difference.
  fogEnd = std::max(settings.fogEndDistance, settings.fogStartDistance + 1e-3f);
}

float SceneLighting::RimEdge(Vector3 position, Vector3 n) const {
  const float edge = 1 - std::clamp(Vector3::Dot(n, (eye - position).normalized()), 0.f, 1.f);
  return Power(edge, rimPower);
}

void SceneLighting::EdgeAndFog(Vector3 position, Vector3 n, bool rim, float* edge, float* fog) const {
  const Vector3 toEye = eye - position;
  const float distance = toEye.magnitude();
  *edge = 0;
  if (rim) {
    // At the eye itself there is no direction to take; facing 0 then gives the full edge of 1.
    const float facing = distance > 1e-5f ? Vector3::Dot(n, toEye) / distance : 0.f;
    *edge = Power(1 - std::clamp(facing, 0.f, 1.f), rimPower);
  }
  *fog = fogDensity <= 0 ? 0.f : fogDensity * std::clamp((distance - fogStart) / (fogEnd - fogStart), 0.f, 1.f);
}

float SceneLighting::Fog(Vector3 position) const {
  if (fogDensity <= 0) return 0;
  const float distance = (position - eye).magnitude();
  // With fog from 10 to 60, a point 35 away gets half of fogDensity.
  return fogDensity * std::clamp((distance - fogStart) / (fogEnd - fogStart), 0.f, 1.f);
}

bool SceneLighting::Add(const Light& light) {
  if (count == kMaxLights) return false;
  Source& s = sources[static_cast<std::size_t>(count++)];
  s.type = light.type() == LightType::Directional ? kDirectional : (light.type() == LightType::Point ? kPoint : kSpot);
  s.position = light.transform().position();
  s.direction = light.transform().forward();
  // spotAngle is the full opening in degrees: 60 gives the cosine of 30, about 0.866.
  s.cone = std::cos(light.spotAngle() * 0.5f * 3.14159265f / 180.f);
  const float i = light.intensity();
  s.color = {light.color().r * i, light.color().g * i, light.color().b * i};
  s.range = light.range();
  return true;
}

void SceneLighting::AddDefault() {
  if (count == kMaxLights) return;
  Source& s = sources[static_cast<std::size_t>(count++)];
  s = Source{};
  s.direction = Vector3{0.35f, -0.8f, 0.5f}.normalized();
  s.color = {0.8f, 0.8f, 0.78f};
}

Vector3 SceneLighting::Shade(Vector3 position, Vector3 n) const {
  // A floor (n.y = 1) takes the sky colour, a ceiling the ground colour, a wall their mean.
  const float up = n.y * 0.5f + 0.5f;
  Vector3 light = ground + (sky - ground) * up;
  for (int i = 0; i < count; ++i) {
    const Source& s = sources[static_cast<std::size_t>(i)];
    Vector3 toLight = -s.direction;
    float reach = 1;
    if (s.type != kDirectional) {
      const Vector3 d = s.position - position;
      const float distance = d.magnitude();
      toLight = d / std::max(distance, 1e-5f);
      // Light fades to nothing at the range; half way there f is 0.5 and reach 0.25.
      const float f = std::clamp(1 - distance / std::max(s.range, 1e-5f), 0.f, 1.f);
      reach = f * f;
      if (s.type == kSpot) {
        const float c = Vector3::Dot(-toLight, s.direction);
        // Softens the spot's rim: with a cone of 0.5, light rises from 0 at cosine 0.5 to full at
        // 0.6.
        reach *= SmoothStep(s.cone, s.cone + (1 - s.cone) * 0.2f, c);
      }
    }
    light += s.color * (std::max(Vector3::Dot(n, toLight), 0.f) * reach);
  }
  return light;
}

}  // namespace engine
