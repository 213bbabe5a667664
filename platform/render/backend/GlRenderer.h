#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/backend/CoveredRows.h"
#include "platform/render/backend/GlMeshBatch.h"
#include "platform/render/backend/GlShadowBatch.h"
#include "platform/render/backend/SceneLighting.h"

namespace engine {

class Camera;
class FrameJobs;
class GlParticleBatch;
class GlShader;
class GlSky;
class GlTextureArray;
class MeshLibrary;
struct Mesh;
class GlTrailBatch;
class GlyphAtlas;
class GlyphTexture;
class Light;
class World;
class WorldTextRenderer;

// Draws the world's render state through its main camera: the sky, then
// every visible mesh renderer in its material's colours and main texture,
// lit by the lights and the scene's render settings (ambient, rim, fog),
// one call per mesh (two for one with mirrored objects when instanced);
// then the soft shadows of casting renderers, trails, particles and
// world-space texts, each one call. However many objects there are, a
// frame takes a call or two per distinct mesh and five more.
class GlRenderer {
 public:
  GlRenderer(GlyphAtlas& atlas, GlyphTexture& glyphs);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  bool ready() const { return lit_ && placed_ && litPlain_ && placedPlain_; }
  // Merged on a software rasteriser, instanced on a GPU, unless set.
  MeshBatching batching() const { return batching_; }
  void SetBatching(MeshBatching batching) { batching_ = batching; }
  // True for the GL renderer names of software rasterisers.
  static bool IsSoftwareRenderer(const char* rendererName);
  // The draw calls made, into a viewport of width x height pixels.
  int Draw(World& world, int width, int height) {
    Prepare(world, width, height);
    return Submit(world);
  }
  // Draw in two steps. Prepare does the frame's share that needs no GL
  // (what is seen, where, in which light; merged batches start merging on
  // helper threads), so it can run while the GL still finishes the last
  // frame; Submit, before the world changes, hands it all to the GL.
  void Prepare(World& world, int width, int height);
  int Submit(World& world);
  int instanceCount() const { return instanceCount_; }

 private:
  static constexpr int kKinds = 6;  // Box..Plane; a named mesh not in the library draws as one of them

  // One mesh and this frame's instances of it, plain and mirrored: a
  // mirrored placement is wound the other way round.
  struct Batch {
    std::unique_ptr<GlMeshBatch> mesh;
    std::array<std::vector<MeshInstance>, 2> instances;
    bool twoSided = false;
    bool named = false;  // from the mesh library
    void Clear() {
      for (auto& list : instances) list.clear();
    }
  };
  Batch& BatchFor(const Mesh& mesh, const MeshLibrary* library);
  void SetLitUniforms(GlShader& lit, const SceneLighting& lighting);
  // This frame's instances into their batches, in drawing order.
  void GatherMeshes(World& world);
  // The rows the sky must paint: those the boxes leave open.
  void FindSkyRows();
  // Waits for the frame's jobs: job 0 finds the sky's rows, job 1 lays out
  // the texts, job 2 works out the shadows, job i + kSideJobs merges drawn_[i].
  void FinishMerging();
  static constexpr std::size_t kSideJobs = 3;
  int DrawMeshes();

  // What Prepare found for Submit.
  struct PreparedFrame {
    bool prepared = false;
    Camera* camera = nullptr;
    const Light* shadowLight = nullptr;
    SceneLighting lighting;
    Matrix4x4 view, projection, viewProjection;
    MergeView merge;  // points into this frame
    bool sky = false;
    CoveredRows::Spans skyRows;
  };

  std::unique_ptr<GlShader> lit_;     // instanced: placed and lit on the GPU
  std::unique_ptr<GlShader> placed_;  // merged: placed and lit already
  std::unique_ptr<GlShader> litPlain_, placedPlain_;  // the same for meshes with no texture
  std::array<Batch, kKinds> primitives_;
  std::map<std::string, Batch, std::less<>> named_;
  int namedVersion_ = -1;
  std::unique_ptr<GlTextureArray> textures_;
  std::unique_ptr<GlShadowBatch> shadows_;
  std::unique_ptr<GlSky> sky_;
  std::unique_ptr<GlParticleBatch> particles_;
  std::unique_ptr<GlTrailBatch> trails_;
  std::unique_ptr<WorldTextRenderer> texts_;
  int instanceCount_ = 0;
  MeshBatching batching_ = MeshBatching::Instanced;
  std::vector<Batch*> drawn_;  // this frame's batches with instances, in drawing order
  std::vector<ShadowCaster> casters_;  // this frame's, as the meshes were placed
  CoveredRows covered_;
  PreparedFrame frame_;
  std::unique_ptr<FrameJobs> jobs_;  // made on the first merged frame
  bool merging_ = false;             // jobs_ started this frame and not all waited for
};

}  // namespace engine
