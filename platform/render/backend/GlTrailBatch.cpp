/*
 * Rebuilds the trails' ribbons on the CPU for each draw. Draw gathers a trail's points into
 * points_, from the object back to the oldest, each with an age from 0 to 1, then makes a quad of
 * each neighbouring pair in vertices_. Age drives both width and alpha. After the last trail the
 * whole list goes to the stream in one call; the two lists are members so their memory is reused.
 */
#include "platform/render/backend/GlTrailBatch.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/backend/GlQuadStream.h"
#include "platform/render/backend/GlShader.h"

namespace engine {
namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

Color TrailColor(const TrailRenderer& trail) {
  const auto& materials = trail.sharedMaterials();
  // An empty material list or a null first entry draws white.
  return !materials.empty() && materials.front() ? materials.front()->color() : Color::white();
}

}  // namespace

GlTrailBatch::GlTrailBatch() : shader_(GlShader::Create("trails", kVertex, kFragment)) {
  if (!shader_) return;
  viewProjectionUniform_ = shader_->Uniform("uViewProjection");
  stream_ = std::make_unique<GlQuadStream>(sizeof(Vertex), std::initializer_list<int>{3, 4});
}

GlTrailBatch::~GlTrailBatch() = default;

int GlTrailBatch::Draw(const std::vector<TrailRenderer*>& trails, double now, Vector3 cameraPosition,
                       const Matrix4x4& viewProjection) {
  vertices_.clear();
  if (!shader_) return 0;
  for (const TrailRenderer* trail : trails) {
    if (!trail->visible() || trail->points().empty()) continue;
    // Keeps the division below finite when the trail's time is 0.
    const float lifetime = std::max(trail->time(), 1e-3f);
    // Newest first, starting from where the object is now.
    points_.clear();
    const Vector3 head = trail->transform().position();
    points_.push_back({head, 0});
    for (auto it = trail->points().rbegin(); it != trail->points().rend(); ++it) {
      // Skips points within 0.0001 of the last one kept. An object at rest would otherwise give
      // pairs with no direction to build a side from.
      if ((it->position - points_.back().position).sqrMagnitude() < 1e-8f) continue;
      // now and the point's time must come from one clock. With a lifetime of 2, a point laid 0.5
      // ago has age 0.25.
      points_.push_back({it->position, std::clamp(static_cast<float>(now - it->time) / lifetime, 0.f, 1.f)});
    }
    if (points_.size() < 2) continue;
    const Color color = TrailColor(*trail);
    // Half the ribbon's width at point i, as a vector square to both the trail and the line to the
    // camera. The direction spans both neighbours, or the one there is at an end. Widths 0.4 to 0
    // at age 0.25 give 0.3, so a length of 0.15. Seen straight along the trail the cross product
    // vanishes and the ribbon narrows to nothing there.
    const auto side = [&](std::size_t i) {
      const Vector3 along = points_[std::min(i + 1, points_.size() - 1)].position - points_[i > 0 ? i - 1 : 0].position;
      const Vector3 across = Vector3::Cross(along, cameraPosition - points_[i].position);
      const float width = trail->startWidth() + (trail->endWidth() - trail->startWidth()) * points_[i].age;
      const float length = across.magnitude();
      return length > 1e-6f ? across * (0.5f * width / length) : Vector3::zero();
    };
    Vector3 previousSide = side(0);
    for (std::size_t i = 1; i < points_.size(); ++i) {
      const Vector3 nextSide = side(i);
      const Vector3 a = points_[i - 1].position, b = points_[i].position;
      const float alphaA = color.a * (1 - points_[i - 1].age), alphaB = color.a * (1 - points_[i].age);
      // Corners go round the quad. Taking over the last side vector makes neighbouring quads share
      // an edge, so bends show no gaps.
      vertices_.push_back({a.x - previousSide.x, a.y - previousSide.y, a.z - previousSide.z, color.r, color.g, color.b, alphaA});
      vertices_.push_back({a.x + previousSide.x, a.y + previousSide.y, a.z + previousSide.z, color.r, color.g, color.b, alphaA});
      vertices_.push_back({b.x + nextSide.x, b.y + nextSide.y, b.z + nextSide.z, color.r, color.g, color.b, alphaB});
      vertices_.push_back({b.x - nextSide.x, b.y - nextSide.y, b.z - nextSide.z, color.r, color.g, color.b, alphaB});
      previousSide = nextSide;
    }
  }
  if (vertices_.empty()) return 0;
  shader_->Use();
  glUniformMatrix4fv(viewProjectionUniform_, 1, GL_FALSE, viewProjection.data());
  return stream_->Draw(vertices_, GlQuadStream::Depth::Tested);
}

}  // namespace engine
