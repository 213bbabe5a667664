#pragma once
#include <string>

namespace engine {

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Quad, Plane, Named };

// Which geometry a renderer draws: a primitive of unit size (a plane is
// 10 x 10, as designers expect), or a named mesh from the content.
struct Mesh {
  MeshKind kind = MeshKind::Box;
  std::string name = "Cube";

  static Mesh Primitive(MeshKind kind);
  static Mesh Named(std::string meshName) { return {MeshKind::Named, std::move(meshName)}; }
  friend bool operator==(const Mesh&, const Mesh&) = default;
};

}  // namespace engine
