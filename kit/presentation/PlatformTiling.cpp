/*
 * Sets the texture repeat of the mesh renderer's second material from the platform's local x
 * scale, once at Start.
 */
#include "kit/presentation/PlatformTiling.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

void PlatformTiling::Start() {
  auto* renderer = GetComponent<engine::MeshRenderer>();
  // Index 1 is read below, so a renderer with fewer than two materials must end here.
  if (!renderer || renderer->sharedMaterials().size() < 2) {
    engine::Log::Error("PlatformTiling on '" + name() + "': needs a mesh renderer with two materials");
    return;
  }
  // 0 on the second axis, as the platforms' material was made for.
  renderer->materials()[1]->SetMainTextureScale({transform().localScale().x * kRepeatsPerUnit, 0.f});
}
