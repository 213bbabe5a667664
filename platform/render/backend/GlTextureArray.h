#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/backend/Gl.h"

namespace engine {

class TextureLibrary;

// The textures of a library in one GL texture array, so meshes of any
// texture still draw in one call: layer 0 is plain white (no texture),
// then one layer each, every one resampled to kSize x kSize, repeating.
// Uploaded again when the library's version moves.
class GlTextureArray {
 public:
  static constexpr int kSize = 128;

  GlTextureArray();
  ~GlTextureArray();
  GlTextureArray(const GlTextureArray&) = delete;
  GlTextureArray& operator=(const GlTextureArray&) = delete;

  // Brings the array up to the library (none: white only).
  void Sync(const TextureLibrary* library);
  // The layer of a texture by name: 0 for none or a name not held.
  float Layer(std::string_view name) const;
  void Bind(GLenum unit) const;

 private:
  GLuint texture_ = 0;
  int version_ = -1;
  std::vector<std::string> names_;  // layer i + 1
};

}  // namespace engine
