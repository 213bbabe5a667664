#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// An image a material names as its main texture: rows of RGBA bytes from
// the bottom up, as the GL takes them. Texels with alpha below one half are
// holes (torn cloth, a fence's gaps): the renderer cuts them out.
struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4

  // True when some texel is a hole.
  bool HasHoles() const;
};

}  // namespace engine
