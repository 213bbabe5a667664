#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"

namespace engine {

struct MeshVertex {
  float position[3];
  float normal[3];
};

// Geometry in the sizes designers expect of the primitives: a unit box, a
// sphere of diameter 1, a capsule and a cylinder 1 wide and 2 tall (along y),
// a unit quad facing -z and a 10 x 10 plane facing +y.
//
// Triangles are wound counter-clockwise as seen from outside. In this
// left-handed world the view keeps its handedness all the way to the
// screen, so a front face is one whose cross((b - a), (c - a)) points into
// the mesh.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

class PrimitiveMesh {
 public:
  static MeshData Build(MeshKind kind);
  // The primitive a mesh is drawn as: its own kind, or for a named mesh the
  // primitive of that name ("Sphere", "capsule"...), else a box.
  static MeshKind DrawnKind(const Mesh& mesh);
};

}  // namespace engine
