/*
 * Keeps the materials beside a parallel list of flags that tell which are this renderer's own
 * copies. Setting shared materials clears the flags, and asking for own ones clones where needed,
 * so changes to a copy stay off the shared asset.
 */
#include "platform/render/Renderer.h"

#include <utility>

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace engine {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    owned_.push_back(false);
    return;
  }
  materials_.front() = std::move(material);
  owned_.front() = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  owned_.assign(materials_.size(), false);
}

// Clones once per slot until a shared material is set there again; a null slot gets a new default
// material instead.
void Renderer::MakeOwn(std::size_t index) {
  if (owned_[index]) return;
  const std::shared_ptr<Material>& shared = materials_[index];
  materials_[index] = shared ? shared->Clone() : std::make_shared<Material>("Default-Material (Instance)");
  owned_[index] = true;
}

Material& Renderer::material() {
  // Adds a null slot for MakeOwn to fill, since it needs an existing index.
  if (materials_.empty()) SetSharedMaterial(nullptr);
  MakeOwn(0);
  return *materials_.front();
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  for (std::size_t i = 0; i < materials_.size(); ++i) MakeOwn(i);
  return materials_;
}

void Renderer::OnEnable() { world().service<RenderSystem>().Add(*this); }

void Renderer::OnDisable() {
  if (auto* system = world().findService<RenderSystem>()) system->Remove(*this);
}

}  // namespace engine
