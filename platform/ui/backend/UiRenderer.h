#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/backend/Gl.h"
#include "platform/ui/Rect.h"
#include "platform/ui/backend/SpriteShape.h"
#include "platform/ui/backend/TextLayout.h"

namespace engine {

class Canvas;
class Graphic;
class GlQuadStream;
class GlShader;
class GlyphAtlas;
class GlyphTexture;
class Selectable;
class Transform;
class World;

// Draws every screen-space canvas over the 3D picture, lowest sorting order
// first and each canvas's tree in order (parents under children), in one
// draw call: images as shapes made in the shader, texts from the glyph
// atlas, both in the same stream so that their stacking holds.
//
// Buttons and toggles look pressable: the target graphic stands on a darker
// lip, lightens under the pointer, and when pressed sinks onto its lip with
// everything under the selectable's object; a disabled one is greyed.
class UiRenderer {
 public:
  UiRenderer(GlyphAtlas& atlas, GlyphTexture& glyphs);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool ready() const { return shader_ != nullptr; }
  // The draw calls made: one, or none when nothing shows.
  int Draw(World& world, int width, int height);
  int quadCount() const { return static_cast<int>(vertices_.size() / 4); }

  // How deep a pressable widget of this height sinks, in pixels.
  static float PressDepth(float height);

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
    float mode, width, height, radius;
  };

  void CollectSelectables(const Transform& at);
  void Walk(const Transform& at, Vector2 offset);
  void Emit(const Graphic& graphic, Vector2 offset);
  void PushShape(Rect rect, Color color, SpriteShape shape, float fill, bool preserveAspect, float seed = 0);
  void PushQuad(Rect rect, float u0, float v0, float u1, float v1, Color color, float mode, Vector2 size,
                float radius);
  const Selectable* SelectableFor(const Graphic& graphic) const;

  GlyphAtlas& atlas_;
  GlyphTexture& glyphs_;
  TextLayout layout_;
  std::unique_ptr<GlShader> shader_;
  GLint screenUniform_ = -1;
  std::unique_ptr<GlQuadStream> stream_;

  std::vector<Canvas*> roots_;
  std::vector<Vertex> vertices_;
  std::vector<GlyphQuad> glyphQuads_;
  std::unordered_map<const Graphic*, const Selectable*> targets_;
  Vector2 pointer_;
};

}  // namespace engine
