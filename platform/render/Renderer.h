#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace engine {

// What every drawn component shares: whether it is drawn (the component's
// enabled flag) and its materials. sharedMaterial is the asset as designed;
// material() is this renderer's own copy, made on first use.
class Renderer : public Component {
 public:
  // The first material, or null for a renderer that has none yet.
  std::shared_ptr<Material> sharedMaterial() const;
  // Replaces the first material; this renderer no longer owns a copy of it.
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

  // This renderer's own copy of its first material, made on first use (a
  // renderer with no material gets a default white one).
  Material& material();
  // Own copies of every material, each made on first use.
  const std::vector<std::shared_ptr<Material>>& materials();

  // Drawn this frame: enabled and on an active object.
  bool visible() const { return isActiveAndEnabled(); }
  // Throws a soft shadow on the floor (figures and props; the floor itself does not).
  bool castShadows() const { return castShadows_; }
  void SetCastShadows(bool casts) { castShadows_ = casts; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void MakeOwn(std::size_t index);

  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;
  friend class RenderSystem;
  int renderSlot_ = -1;  // its place in the render system's list
  bool castShadows_ = false;
};

}  // namespace engine
