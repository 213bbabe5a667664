#pragma once
#include <memory>
#include <span>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/backend/RenderPose.h"

namespace engine {

class GlQuadStream;
class GlShader;
struct SceneLighting;

// A visible renderer that casts a shadow, as the frame placed it: its pose
// and its box's size (the pose's scale times the mesh's size).
struct ShadowCaster {
  RenderPose pose;
  Vector3 size;
};

// Soft shadows on the floor: each casting renderer's box, seen along the
// light, becomes a blurred ellipse on the floor plane, fainter the higher
// the object stands and under the fog. One call for all of them; they cost
// no second pass over the scene, which a software rasteriser could not pay.
class GlShadowBatch {
 public:
  GlShadowBatch();
  ~GlShadowBatch();
  GlShadowBatch(const GlShadowBatch&) = delete;
  GlShadowBatch& operator=(const GlShadowBatch&) = delete;

  // Works out the shadows for the next Draw, with no GL (any thread may).
  // `toward`: the way the light shines (downwards).
  void Build(std::span<const ShadowCaster> casters, Vector3 toward, float planeHeight, float strength,
             const SceneLighting& lighting);
  // The draw calls made: one, or none with no shadow to show.
  int Draw(const Matrix4x4& viewProjection);
  int blobCount() const { return static_cast<int>(vertices_.size() / 4); }

 private:
  struct Vertex {
    float position[3];
    float corner[2];
    float alpha;
  };
  std::unique_ptr<GlShader> shader_;
  std::unique_ptr<GlQuadStream> stream_;
  std::vector<Vertex> vertices_;
};

}  // namespace engine
