#pragma once
#include <memory>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/backend/Gl.h"
#include "platform/ui/backend/TextLayout.h"

namespace engine {

class GlQuadStream;
class GlShader;
class GlyphAtlas;
class GlyphTexture;
class World;

// Draws every visible WorldText as a billboard facing the camera at its
// object's position, with a thin dark outline so a read-out shows over any
// colour, all in one draw call. Texts are depth-tested as if they stood
// kLift units nearer the camera: a read-out shows over the part it labels
// and still hides behind what stands in front of it.
class WorldTextRenderer {
 public:
  static constexpr float kLift = 0.5f;

  WorldTextRenderer(GlyphAtlas& atlas, GlyphTexture& glyphs);
  ~WorldTextRenderer();
  WorldTextRenderer(const WorldTextRenderer&) = delete;
  WorldTextRenderer& operator=(const WorldTextRenderer&) = delete;

  bool ready() const { return shader_ != nullptr; }
  // Lays the visible texts out for the next Draw. It needs no GL, so any
  // thread may run it while no other lays out text with the same atlas.
  // pixelHeight is the viewport's, for how large each text stands on screen.
  void Build(const World& world, const Matrix4x4& view, const Matrix4x4& projection, Vector3 cameraRight,
             Vector3 cameraUp, float pixelHeight);
  // The draw calls made: one, or none when no text shows.
  int Draw(const Matrix4x4& view, const Matrix4x4& projection);
  // Atlas pixels of padding a glyph's quad can lose on each side, shown at
  // pixelsPerEm, with no pixel of its outline lost.
  static float Trim(float pixelsPerEm);

 private:
  struct Vertex {
    float x, y, z, u, v;
    float r, g, b, a;
  };

  GlyphAtlas& atlas_;
  GlyphTexture& glyphs_;
  TextLayout layout_;
  std::unique_ptr<GlShader> shader_;
  GLint viewUniform_ = -1, projectionUniform_ = -1, liftUniform_ = -1;
  std::unique_ptr<GlQuadStream> stream_;
  std::vector<Vertex> vertices_;
  std::vector<GlyphQuad> quads_;
};

}  // namespace engine
