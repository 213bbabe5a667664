#pragma once
#include "platform/core/System.h"
#include "platform/math/Color.h"

namespace engine {

// How a scene's world is lit and framed beyond its lights: the sky, the
// ambient, how a rim light hugs figures' edges, distance fog,
// and the soft shadows that casting renderers throw on the floor. A scene
// sets them once; the defaults draw what a scene without them always drew
// (the camera's background, a grey hemisphere ambient, no fog).
class RenderSettings : public System {
 public:
  using System::System;

  // A gradient behind everything from the horizon up, in place of the
  // camera's flat background.
  bool sky = false;
  Color skyZenith{0.32f, 0.5f, 0.78f, 1};
  Color skyHorizon{0.78f, 0.84f, 0.9f, 1};
  // Below the horizon, where no ground covers it.
  Color skyNadir{0.3f, 0.3f, 0.32f, 1};

  // The hemisphere ambient: what faces turned up and down receive.
  Color ambientSky{0.42f, 0.44f, 0.5f, 1};
  Color ambientGround{0.22f, 0.2f, 0.2f, 1};

  // How tightly a material's rim light ("_RimColor") hugs the edges it
  // wraps: higher is thinner.
  float rimPower = 3;

  // Linear fog from the camera, blending towards its colour; off when
  // fogDensity is 0 (the most fog can take, 0 to 1).
  float fogDensity = 0;
  Color fogColor{0.78f, 0.84f, 0.9f, 1};
  float fogStartDistance = 10;
  float fogEndDistance = 60;

  // Soft shadows of casting renderers fall on the floor at this height,
  // along the first directional light that casts shadows.
  float shadowPlaneHeight = 0;
  float shadowStrength = 0.55f;
};

}  // namespace engine
