/*
 * Holds textures by name in one vector and counts accepted changes, running a waiting maker just
 * before an Add or a lookup touches them.
 */
#include "platform/render/TextureLibrary.h"

#include "platform/core/Log.h"

namespace engine {

bool TextureLibrary::Add(Texture texture) {
  MakePending();  // what waits was asked for first: it must not replace this one later
  // Four bytes a pixel, so 2 x 2 needs 16; a negative side counts as 0 and is refused.
  const std::size_t needed = static_cast<std::size_t>(texture.width > 0 ? texture.width : 0) *
                             static_cast<std::size_t>(texture.height > 0 ? texture.height : 0) * 4;
  if (needed == 0 || texture.rgba.size() < needed) {
    Log::Error("Texture '" + texture.name + "' refused: " + std::to_string(texture.width) + " x " +
               std::to_string(texture.height) + " with " + std::to_string(texture.rgba.size()) + " bytes");
    return false;
  }
  ++version_;
  for (Texture& held : textures_) {
    if (held.name == texture.name) {
      held = std::move(texture);
      return true;
    }
  }
  textures_.push_back(std::move(texture));
  return true;
}

void TextureLibrary::AddLater(std::function<void(TextureLibrary&)> make) { pending_ = std::move(make); }

void TextureLibrary::MakePending() const {
  if (!pending_) return;
  auto make = std::move(pending_);
  // Emptied before the call: the maker's own Add comes back through MakePending and must find
  // nothing waiting.
  pending_ = nullptr;
  make(const_cast<TextureLibrary&>(*this));
}

const Texture* TextureLibrary::Find(std::string_view name) const {
  MakePending();
  for (const Texture& held : textures_) {
    // Points into the vector, so a later Add may move or overwrite it.
    if (held.name == name) return &held;
  }
  return nullptr;
}

}  // namespace engine
