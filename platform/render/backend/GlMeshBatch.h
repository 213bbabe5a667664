#pragma once
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/backend/Gl.h"
#include "platform/render/backend/PrimitiveMesh.h"

namespace engine {

// One object drawn: its placement (column-major, as GL takes it), its base
// and detail colours, its texture (the layer, in detail's w) with its
// tiling (scale xy, offset zw), the light it gives off itself and its rim
// light.
struct MeshInstance {
  float model[16];
  float color[4];
  float detail[4];
  float uv[4];
  float emission[4];
  float rim[4];
};

// How a batch hands its instances to the GL; either way they take one call.
enum class MeshBatching {
  // The mesh once, with a placement and a colour an instance, placed and
  // lit by the GPU's vertex shader.
  Instanced,
  // Every instance placed, lit and stripped of the triangles that face away
  // on the CPU, into one vertex stream of positions and lit colours. On a
  // software rasteriser (llvmpipe, SwiftShader) each vertex through the
  // vertex pipeline costs far more than this.
  Merged,
};

// Test and log output name the way rather than print its bytes.
inline const char* BatchingName(MeshBatching batching) {
  return batching == MeshBatching::Merged ? "Merged" : "Instanced";
}
inline void PrintTo(MeshBatching batching, std::ostream* out) { *out << BatchingName(batching); }

struct SceneLighting;

// What the CPU needs to light and cull a merged batch.
struct MergeView {
  const SceneLighting* lighting = nullptr;
  Vector3 eye;
  Vector3 forward;  // the camera's, for an orthographic view
  bool orthographic = false;
  bool cullBackFaces = true;  // false for meshes seen from both sides
  // With both set, triangles that fall between the pixels' centres or wholly
  // off the screen are left out: they colour nothing, yet a software
  // rasteriser sets each one up (most of a far crowd's).
  const Matrix4x4* viewProjection = nullptr;
  float pixelWidth = 0, pixelHeight = 0;
};

// One mesh in GL buffers and every instance of it drawn in a single call.
// Instanced attribute slots: 0 position, 1 normal, 2 texture position,
// 3 tint, 4 role, 5..8 the model matrix's columns, 9 colour, 10 detail,
// 11 tiling, 12 emission, 13 rim. Merged: 0 position, 1 lit colour with the fog's
// share in w, 2 texture position and layer.
class GlMeshBatch {
 public:
  explicit GlMeshBatch(MeshData mesh);
  ~GlMeshBatch();
  GlMeshBatch(const GlMeshBatch&) = delete;
  GlMeshBatch& operator=(const GlMeshBatch&) = delete;

  // The draw calls made: one, or none for no instances.
  int Draw(std::span<const MeshInstance> instances, MeshBatching batching, const MergeView& view);
  // The merged way in two steps: Merge places, lights and sieves on the
  // CPU and touches no GL (any thread may run it, one at a time for a
  // batch); DrawMerged hands the result to the GL in one call, or none.
  void Merge(std::span<const MeshInstance> instances, const MergeView& view);
  int DrawMerged();

  // True for a triangle (corners in pixels, x NaN for one behind the eye)
  // that can colour no pixel of a width x height screen: its box holds no
  // pixel's centre across or up, or lies wholly off the screen. One with a
  // corner behind the eye is left to the GL.
  static bool CoversNoPixel(const float* a, const float* b, const float* c, float width, float height);

 private:
  struct PlacedVertex {
    float position[3];
    float color[4];
    float uv[3];
  };
  int DrawInstanced(std::span<const MeshInstance> instances);

  // A triangle's cross((b - a), (c - a)) in the mesh's own space, and its product with a.
  struct Face {
    Vector3 inward;
    float offset;
  };

  MeshData mesh_;
  std::vector<Face> faces_;
  GLuint vao_ = 0;
  GLuint vertices_ = 0;
  GLuint indices_ = 0;
  GLuint instances_ = 0;

  GLuint mergedVao_ = 0;
  GLuint mergedVertexBuffer_ = 0;
  GLuint mergedIndices_ = 0;
  std::vector<PlacedVertex> placed_;
  std::vector<float> onScreen_;  // an instance's vertices in pixels (x, y), x NaN where behind the eye
  std::vector<std::uint32_t> placedIndices_;
  std::vector<std::uint32_t> slot_;   // an instance's vertices: their place in placed_, or none yet
  std::vector<std::uint32_t> front_;  // an instance's triangles turned to the eye
  std::vector<std::uint32_t> order_;  // the instances, nearest first
  std::vector<float> depth_;          // each instance's distance along the view
  std::size_t mergedVertices_ = 0, mergedIndexCount_ = 0;  // what the last Merge left for DrawMerged
};

}  // namespace engine
