#pragma once

namespace engine {
class TextureLibrary;
}

// The game's textures, made from noise at start-up rather than shipped as
// images: "ground" (packed dirt with cracks and gravel), "wall" (concrete
// blocks), "crate" (planks in a frame) and "metal" (worn, riveted). Greys
// about 0.6 to 1:
// a material's colour gives the hue, the texture the surface.
class ProceduralTextures {
 public:
  static void AddTo(engine::TextureLibrary& library);
};
