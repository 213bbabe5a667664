/*
 * Scans the alpha bytes, stopping at the first below 128.
 */
#include "platform/render/Texture.h"

namespace engine {

bool Texture::HasHoles() const {
  for (std::size_t i = 3; i < rgba.size(); i += 4) {
    if (rgba[i] < 128) return true;
  }
  return false;
}

}  // namespace engine
