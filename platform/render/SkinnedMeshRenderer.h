#pragma once
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace engine {

// A mesh bent by its object's skeleton; skins swap the shared mesh.
class SkinnedMeshRenderer : public Renderer {
 public:
  const Mesh& sharedMesh() const { return sharedMesh_; }
  void SetSharedMesh(Mesh mesh);

 private:
  Mesh sharedMesh_;
};

}  // namespace engine
