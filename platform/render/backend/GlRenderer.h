#pragma once
#include <array>
#include <memory>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/backend/GlMeshBatch.h"

namespace engine {

class Camera;
class GlParticleBatch;
class GlShader;
class GlTrailBatch;
class GlyphAtlas;
class GlyphTexture;
class World;
class WorldTextRenderer;

// Draws the world's render state through its main camera: the camera's
// background, then every visible mesh renderer in its material's base
// colour with plain diffuse light and no shadows (one instanced call per
// mesh kind, two for a kind with mirrored objects), then trails,
// particles and world-space texts, each one call. However many objects
// there are, a frame takes at most fifteen calls here.
class GlRenderer {
 public:
  GlRenderer(GlyphAtlas& atlas, GlyphTexture& glyphs);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  bool ready() const { return lit_ && placed_; }
  // Merged on a software rasteriser, instanced on a GPU, unless set.
  MeshBatching batching() const { return batching_; }
  void SetBatching(MeshBatching batching) { batching_ = batching; }
  // True for the GL renderer names of software rasterisers.
  static bool IsSoftwareRenderer(const char* rendererName);
  // The draw calls made.
  int Draw(World& world, int width, int height);
  int instanceCount() const { return instanceCount_; }

 private:
  static constexpr int kKinds = 6;  // Box..Plane; named meshes draw as one of them

  int DrawMeshes(World& world, const Camera& camera, const Matrix4x4& viewProjection);

  std::unique_ptr<GlShader> lit_;     // instanced: placed and lit on the GPU
  std::unique_ptr<GlShader> placed_;  // merged: placed and lit already
  std::array<std::unique_ptr<GlMeshBatch>, kKinds> meshes_;
  // By kind, then plain and mirrored: a mirrored placement is wound the other way round.
  std::array<std::array<std::vector<MeshInstance>, 2>, kKinds> instances_;
  std::unique_ptr<GlParticleBatch> particles_;
  std::unique_ptr<GlTrailBatch> trails_;
  std::unique_ptr<WorldTextRenderer> texts_;
  int instanceCount_ = 0;
  MeshBatching batching_ = MeshBatching::Instanced;
};

}  // namespace engine
