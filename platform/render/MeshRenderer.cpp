/*
 * Takes the mesh by value and moves it into place.
 */
#include "platform/render/MeshRenderer.h"

#include <utility>

namespace engine {

void MeshRenderer::SetMesh(Mesh mesh) { mesh_ = std::move(mesh); }

}  // namespace engine
