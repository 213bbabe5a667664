#pragma once
#include <memory>

#include "platform/math/Color.h"

namespace engine {

class Camera;
class GlShader;
class RenderSettings;

// The sky's gradient where nothing else was drawn: one quad over the
// screen at the far plane, after the scene, so only uncovered pixels pay.
class GlSky {
 public:
  GlSky();
  ~GlSky();
  GlSky(const GlSky&) = delete;
  GlSky& operator=(const GlSky&) = delete;

  // The draw calls made.
  int Draw(const Camera& camera, const RenderSettings& settings);
  // True when Draw paints every pixel the scene left at the far plane, so
  // the colour there need not be cleared first.
  bool Fills(const RenderSettings& settings) const;

 private:
  std::unique_ptr<GlShader> shader_;
  unsigned vao_ = 0, vbo_ = 0;
};

}  // namespace engine
