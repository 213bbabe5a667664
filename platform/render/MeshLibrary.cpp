/*
 * Keeps meshes by name and lets in only those whose every index points at one of their vertices.
 */
#include "platform/render/MeshLibrary.h"

#include "platform/core/Log.h"

namespace engine {

bool MeshLibrary::Add(std::string name, MeshData mesh) {
  if (mesh.vertices.empty() || mesh.indices.empty()) {
    Log::Error("Mesh '" + name + "' refused: it has no triangles");
    return false;
  }
  for (std::uint16_t i : mesh.indices) {
    if (i >= mesh.vertices.size()) {
      Log::Error("Mesh '" + name + "' refused: a triangle names a vertex it does not have");
      return false;
    }
  }
  // Reached only after both checks, so a refused mesh leaves the version and any earlier mesh of
  // that name as they were.
  ++version_;
  meshes_[std::move(name)] = std::move(mesh);
  return true;
}

const MeshData* MeshLibrary::Find(std::string_view name) const {
  auto it = meshes_.find(name);
  return it == meshes_.end() ? nullptr : &it->second;
}

}  // namespace engine
