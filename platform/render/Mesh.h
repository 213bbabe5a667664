#pragma once
#include <string>

#include "platform/math/Vector3.h"

namespace engine {

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Quad, Plane, Named };

// Which geometry a renderer draws: a primitive of unit size (a plane is
// 10 x 10, as designers expect), or a named mesh from the content.
struct Mesh {
  MeshKind kind = MeshKind::Box;
  std::string name = "Cube";
  // The primitive's dimensions before the transform's scale, so a box part
  // can have its size without scaling the parts that hang on it.
  Vector3 size{1, 1, 1};

  static Mesh Primitive(MeshKind kind);
  static Mesh Primitive(MeshKind kind, Vector3 size) {
    Mesh mesh = Primitive(kind);
    mesh.size = size;
    return mesh;
  }
  static Mesh Named(std::string meshName) { return {MeshKind::Named, std::move(meshName), {1, 1, 1}}; }
  friend bool operator==(const Mesh&, const Mesh&) = default;
};

}  // namespace engine
