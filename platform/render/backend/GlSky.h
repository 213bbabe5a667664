#pragma once
#include <memory>

#include "platform/math/Color.h"

namespace engine {

class Camera;
class GlShader;
class RenderSettings;

// The sky's gradient over the whole screen, drawn before the scene, which
// covers it where anything stands. A software rasteriser fills the screen
// with no depth to test faster than it tests every pixel's depth behind a
// finished scene; a GPU does either in no time.
class GlSky {
 public:
  GlSky();
  ~GlSky();
  GlSky(const GlSky&) = delete;
  GlSky& operator=(const GlSky&) = delete;

  // The draw calls made.
  int Draw(const Camera& camera, const RenderSettings& settings);
  // True when Draw paints every pixel, so the colour need not be cleared.
  bool Fills(const RenderSettings& settings) const;

 private:
  std::unique_ptr<GlShader> shader_;
  unsigned vao_ = 0, vbo_ = 0;
};

}  // namespace engine
