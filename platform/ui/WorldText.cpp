/*
 * Stores a world text's string and joins or leaves the render system's list as the component is
 * enabled or disabled.
 */
#include "platform/ui/WorldText.h"

#include <utility>

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace engine {

void WorldText::SetText(std::string text) { text_ = std::move(text); }

void WorldText::OnEnable() { world().service<RenderSystem>().Add(*this); }

void WorldText::OnDisable() {
  // Without a render system there is no list to leave, so nothing happens.
  if (auto* system = world().findService<RenderSystem>()) system->Remove(*this);
}

}  // namespace engine
