#pragma once
#include <array>

#include "platform/math/Vector3.h"

namespace engine {

class Light;
class RenderSettings;

// The light of a frame: a sky-to-ground ambient, up to kMaxLights lights
// (diffuse), the edge share of a rim light, and distance fog. The
// lit shader works out exactly this for instanced meshes; Shade and Fog
// work it out on the CPU for merged ones, so both ways draw the same
// picture.
struct SceneLighting {
  static constexpr int kMaxLights = 4;
  enum Type { kDirectional = 0, kPoint = 1, kSpot = 2 };
  struct Source {
    int type = kDirectional;
    Vector3 position;
    Vector3 direction{0, -1, 0};  // the way it shines
    float cone = 1;               // cosine of the spot's half-angle
    Vector3 color;                // times intensity
    float range = 10;
  };

  Vector3 sky{0.42f, 0.44f, 0.5f};
  Vector3 ground{0.22f, 0.2f, 0.2f};
  std::array<Source, kMaxLights> sources{};
  int count = 0;

  Vector3 eye;  // the camera's position, for the rim and the fog
  float rimPower = 3;
  float fogDensity = 0;
  Vector3 fogColor;
  float fogStart = 10, fogEnd = 60;

  // The scene's ambient, rim and fog.
  void Take(const RenderSettings& settings);
  // Takes the light's settings; false when kMaxLights are already in.
  bool Add(const Light& light);
  // A key light from above, behind the viewer's left, for a scene with none.
  void AddDefault();
  // The light reaching a surface with this (unit) normal at this point.
  Vector3 Shade(Vector3 position, Vector3 normal) const;
  // How much of a material's rim light a surface takes: 1 seen edge-on, 0 face-on.
  float RimEdge(Vector3 position, Vector3 normal) const;
  // How much of the fog colour covers a point: 0 to fogDensity.
  float Fog(Vector3 position) const;
  // RimEdge (0 where `rim` is false) and Fog together, sharing the way to the eye: a merged batch's work per vertex.
  void EdgeAndFog(Vector3 position, Vector3 normal, bool rim, float* edge, float* fog) const;
};

}  // namespace engine
