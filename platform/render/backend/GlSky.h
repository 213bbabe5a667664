#pragma once
#include <memory>

#include "platform/math/Color.h"
#include "platform/render/backend/CoveredRows.h"

namespace engine {

class Camera;
class GlShader;
class RenderSettings;

// The sky's gradient over the screen, drawn before the scene, which covers
// it where anything stands. A software rasteriser fills the screen with no
// depth to test faster than it tests every pixel's depth behind a finished
// scene, and fills only the rows the scene leaves open faster still; a GPU
// does either in no time.
class GlSky {
 public:
  GlSky();
  ~GlSky();
  GlSky(const GlSky&) = delete;
  GlSky& operator=(const GlSky&) = delete;

  // The draw calls made, painting only the rows open (of a screen width
  // pixels across) with the colours the whole gradient has there.
  int Draw(const Camera& camera, const RenderSettings& settings, const CoveredRows::Spans& open, int width);
  // True when Draw paints every pixel, so the colour need not be cleared.
  bool Fills(const RenderSettings& settings) const;

 private:
  std::unique_ptr<GlShader> shader_;
  unsigned vao_ = 0, vbo_ = 0;
};

}  // namespace engine
