/*
 * Resamples a library's images on the CPU and uploads them as the layers of one texture array.
 * Sync rebuilds texels and names_ together, so a name's index plus one is its layer, which is what
 * Layer returns. Call Sync before Layer and Bind when the library may have changed: layer numbers
 * taken earlier may no longer fit.
 */
#include "platform/render/backend/GlTextureArray.h"

#include <cstdint>

#include "platform/render/TextureLibrary.h"

namespace engine {

GlTextureArray::GlTextureArray() { glGenTextures(1, &texture_); }

GlTextureArray::~GlTextureArray() { glDeleteTextures(1, &texture_); }

void GlTextureArray::Sync(const TextureLibrary* library) {
  const int version = library ? library->version() : 0;
  // No library counts as version 0 and version_ starts at -1, so even then the first call uploads
  // the white layer.
  if (version == version_) return;
  version_ = version;
  names_.clear();
  const std::vector<Texture> none;
  const std::vector<Texture>& textures = library ? library->textures() : none;
  const int layers = static_cast<int>(textures.size()) + 1;
  // Layer 0 is not written below and keeps this opaque white.
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(kSize * kSize * 4 * layers), 255);
  for (std::size_t t = 0; t < textures.size(); ++t) {
    const Texture& texture = textures[t];
    names_.push_back(texture.name);
    std::uint8_t* layer = texels.data() + (t + 1) * kSize * kSize * 4;
    // Nearest texel: every layer of an array has one size.
    for (int y = 0; y < kSize; ++y) {
      // Integer division keeps sy below the height: from 64 rows, layer rows 0 and 1 read row 0,
      // and row 127 reads row 63.
      const int sy = y * texture.height / kSize;
      for (int x = 0; x < kSize; ++x) {
        const int sx = x * texture.width / kSize;
        const std::uint8_t* from = texture.rgba.data() + (static_cast<std::size_t>(sy) * texture.width + sx) * 4;
        std::uint8_t* to = layer + (static_cast<std::size_t>(y) * kSize + x) * 4;
        for (int c = 0; c < 4; ++c) to[c] = from[c];
      }
    }
  }
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
  // Only level 0 is supplied, so the minifying filter must be one without mipmaps; GL's default
  // would leave the texture incomplete.
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSize, kSize, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  // Nearest texels: a software rasteriser pays for every blend of them, and
  // the fog hides the shimmer far off.
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

float GlTextureArray::Layer(std::string_view name) const {
  if (name.empty()) return 0;
  // The first of two equal names wins.
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return static_cast<float>(i + 1);
  }
  return 0;
}

void GlTextureArray::Bind(GLenum unit) const {
  glActiveTexture(unit);
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
}

}  // namespace engine
