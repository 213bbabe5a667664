#pragma once
#include <functional>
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
  // Textures made on first demand: a run that draws nothing (headless) never
  // pays for them, and what a drawn frame sees is the same. A later maker
  // still waiting replaces an earlier one.
  void AddLater(std::function<void(TextureLibrary&)> make);
  const Texture* Find(std::string_view name) const;
  const std::vector<Texture>& textures() const {
    MakePending();
    return textures_;
  }
  int version() const {
    MakePending();
    return version_;
  }

 private:
  void MakePending() const;

  // Mutable: made when first looked at, the same textures either way.
  mutable std::vector<Texture> textures_;
  mutable int version_ = 0;
  mutable std::function<void(TextureLibrary&)> pending_;
};

}  // namespace engine
