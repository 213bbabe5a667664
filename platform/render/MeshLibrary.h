#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/core/System.h"
#include "platform/render/MeshData.h"

namespace engine {

// The named meshes renderers can draw (Mesh::Named), made by the scene that
// uses them. A backend uploads a mesh again whenever the version moves. A
// name the library does not hold draws as the primitive of that name.
class MeshLibrary : public System {
 public:
  using System::System;

  // Adds the mesh or replaces the one of its name; an empty one is refused and logged.
  bool Add(std::string name, MeshData mesh);
  const MeshData* Find(std::string_view name) const;
  const std::map<std::string, MeshData, std::less<>>& meshes() const { return meshes_; }
  int version() const { return version_; }

 private:
  std::map<std::string, MeshData, std::less<>> meshes_;
  int version_ = 0;
};

}  // namespace engine
