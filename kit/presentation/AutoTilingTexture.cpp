#include "kit/presentation/AutoTilingTexture.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace ZIDIV::Utils {

void AutoTilingTexture::Awake() {
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
    const engine::Vector3 scale = transform().localScale();
    renderer->material().SetMainTextureScale({scale.x, scale.y});
  }
  // Its one action is done: the loop need not call it again.
  SetEnabled(false);
}

}  // namespace ZIDIV::Utils
