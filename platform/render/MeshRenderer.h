#pragma once
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace engine {

// A static mesh drawn at its object's transform.
class MeshRenderer : public Renderer {
 public:
  const Mesh& mesh() const { return mesh_; }
  void SetMesh(Mesh mesh);

 private:
  Mesh mesh_;
};

}  // namespace engine
