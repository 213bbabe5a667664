/*
 * Takes the mesh by value and moves it into place.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <utility>

namespace engine {

void SkinnedMeshRenderer::SetSharedMesh(Mesh mesh) { sharedMesh_ = std::move(mesh); }

}  // namespace engine
