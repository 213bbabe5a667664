#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/MeshData.h"

namespace engine {

// Geometry in the sizes designers expect of the primitives: a unit box, a
// sphere of diameter 1, a capsule and a cylinder 1 wide and 2 tall (along y),
// a unit quad facing -z and a 10 x 10 plane facing +y. Each face of a box,
// the quad and the plane run 0 to 1 in texture space; round ones wrap once.
class PrimitiveMesh {
 public:
  static MeshData Build(MeshKind kind);
  // The primitive a mesh is drawn as: its own kind, or for a named mesh the
  // primitive of that name ("Sphere", "capsule"...), else a box.
  static MeshKind DrawnKind(const Mesh& mesh);
};

}  // namespace engine
