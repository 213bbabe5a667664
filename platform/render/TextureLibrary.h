#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/System.h"
#include "platform/render/Texture.h"

namespace engine {

// The textures materials name, by name: a scene adds the ones it makes
// (procedural ground, cloth, wood) before it is drawn. A backend uploads
// them again whenever the version moves.
class TextureLibrary : public System {
 public:
  using System::System;

  // Adds the texture or replaces the one of its name. A texture without
  // pixels, or with fewer than its size needs, is refused and logged.
  bool Add(Texture texture);
  const Texture* Find(std::string_view name) const;
  const std::vector<Texture>& textures() const { return textures_; }
  int version() const { return version_; }

 private:
  std::vector<Texture> textures_;
  int version_ = 0;
};

}  // namespace engine
