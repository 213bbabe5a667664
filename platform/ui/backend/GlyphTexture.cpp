/*
 * Mirrors the glyph atlas in a GL texture: Sync uploads the rows changed since the last call and
 * Bind puts the texture on a unit. Both need a current GL context, and glyphs baked after a Sync
 * reach the GPU only with the next one.
 */
#include "platform/ui/backend/GlyphTexture.h"

#include "platform/ui/backend/GlyphAtlas.h"

namespace engine {

GlyphTexture::GlyphTexture() {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The default minifying filter expects mipmaps; with none uploaded, the texture would be
  // incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlyphTexture::~GlyphTexture() { glDeleteTextures(1, &texture_); }

void GlyphTexture::Sync(GlyphAtlas& atlas) {
  const GlyphAtlas::Rows rows = atlas.TakeDirty();
  if (rows.end <= rows.begin && !rows.resized) return;
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Texels are single bytes, so rows are read tightly packed whatever the width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A new height needs new storage, so the whole bitmap is sent rather than a range of rows.
  if (rows.resized) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.pixels().data());
    return;
  }
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.begin, atlas.width(), rows.end - rows.begin, GL_RED, GL_UNSIGNED_BYTE,
                  atlas.pixels().data() + static_cast<std::size_t>(rows.begin) * static_cast<std::size_t>(atlas.width()));
}

void GlyphTexture::Bind(int unit) const {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace engine
