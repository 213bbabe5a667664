#pragma once
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/math/Matrix4x4.h"

namespace engine {

class GlQuadStream;
class GlShader;
class TrailRenderer;

// Every trail as a ribbon turned towards the camera, from its start width
// at the object to its end width at the oldest point, in its material's
// colour fading out along the way; all trails in one draw call.
class GlTrailBatch {
 public:
  GlTrailBatch();
  ~GlTrailBatch();
  GlTrailBatch(const GlTrailBatch&) = delete;
  GlTrailBatch& operator=(const GlTrailBatch&) = delete;

  bool ready() const { return shader_ != nullptr; }
  int Draw(const std::vector<TrailRenderer*>& trails, double now, Vector3 cameraPosition, const Matrix4x4& viewProjection);

 private:
  struct Vertex {
    float x, y, z;
    float r, g, b, a;
  };
  struct Point {
    Vector3 position;
    float age;  // 0 at the head, 1 at the tail
  };
  std::unique_ptr<GlShader> shader_;
  std::unique_ptr<GlQuadStream> stream_;
  int viewProjectionUniform_ = -1;
  std::vector<Vertex> vertices_;
  std::vector<Point> points_;
};

}  // namespace engine
