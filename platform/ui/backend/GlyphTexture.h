#pragma once
#include "platform/render/backend/Gl.h"

namespace engine {

class GlyphAtlas;

// The glyph atlas on the GPU (one red channel), kept up to date with the
// rows the atlas baked since the last sync.
class GlyphTexture {
 public:
  GlyphTexture();
  ~GlyphTexture();
  GlyphTexture(const GlyphTexture&) = delete;
  GlyphTexture& operator=(const GlyphTexture&) = delete;

  void Sync(GlyphAtlas& atlas);
  void Bind(int unit) const;

 private:
  GLuint texture_ = 0;
};

}  // namespace engine
