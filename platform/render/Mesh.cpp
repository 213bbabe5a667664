/*
 * Pairs each primitive kind with its name, leaving the size at its default of (1, 1, 1); Named is
 * no primitive and takes the final return.
 */
#include "platform/render/Mesh.h"

namespace engine {

Mesh Mesh::Primitive(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box: return {kind, "Cube"};
    case MeshKind::Sphere: return {kind, "Sphere"};
    case MeshKind::Capsule: return {kind, "Capsule"};
    case MeshKind::Cylinder: return {kind, "Cylinder"};
    case MeshKind::Quad: return {kind, "Quad"};
    case MeshKind::Plane: return {kind, "Plane"};
    case MeshKind::Named: break;
  }
  return {MeshKind::Named, ""};
}

}  // namespace engine
