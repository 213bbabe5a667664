/*
 * Turns each casting box into a flat quad on the floor whose fragment shader fades it out as an
 * ellipse. Build does the geometry on the CPU and leaves it in vertices_; Draw uploads that list
 * and sends it in one call. The two share the list without a lock, so Build must have finished
 * before Draw starts.
 */
#include "platform/render/backend/GlShadowBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/render/backend/GlQuadStream.h"
#include "platform/render/backend/GlShader.h"
#include "platform/render/backend/SceneLighting.h"

namespace engine {
namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aAlpha;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vAlpha;
void main() {
  vCorner = aCorner;
  vAlpha = aAlpha;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec2 vCorner;
in float vAlpha;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  fragColor = vec4(0.03, 0.03, 0.06, vAlpha * (1.0 - smoothstep(0.25, 1.0, r)));
}
)";

}  // namespace

GlShadowBatch::GlShadowBatch() : shader_(GlShader::Create("shadows", kVertex, kFragment)) {
  // The counts 3, 2, 1 follow the floats of Vertex and the shader's locations 0 to 2; change all
  // three together.
  if (shader_) stream_ = std::make_unique<GlQuadStream>(sizeof(Vertex), std::initializer_list<int>{3, 2, 1});
}

GlShadowBatch::~GlShadowBatch() = default;

void GlShadowBatch::Build(std::span<const ShadowCaster> casters, Vector3 toward, float planeHeight, float strength,
                          const SceneLighting& lighting) {
  vertices_.clear();
  // A light near level would stretch shadows without end, and toward.y is a divisor below. The
  // list is already cleared, so Draw then shows nothing.
  if (!shader_ || toward.y > -0.05f || strength <= 0) return;
  // Raised a little so the depth test does not make the shadow flicker against the floor.
  const float lift = planeHeight + 0.02f;
  // Along the light onto the floor: a point's shadow, and a length's.
  const auto onFloor = [&](Vector3 v) { return v - toward * (v.y / toward.y); };
  for (const ShadowCaster& caster : casters) {
    const RenderPose& t = caster.pose;
    const Vector3 scale = caster.size;
    if (std::fabs(scale.x * scale.y * scale.z) < 1e-9f) continue;
    const Vector3 centre = t.position;
    const float height = centre.y - planeHeight;
    if (height < -0.2f) continue;
    // The box's half axes thrown on the floor; their spread makes the ellipse.
    const Vector3 axes[3] = {onFloor(t.right() * (scale.x * 0.5f)), onFloor(t.up() * (scale.y * 0.5f)),
                             onFloor(t.forward() * (scale.z * 0.5f))};
    float xx = 0, xz = 0, zz = 0;
    for (const Vector3& a : axes) xx += a.x * a.x, xz += a.x * a.z, zz += a.z * a.z;
    // Eigenvalues of the matrix (xx, xz; xz, zz): the squared half lengths of the ellipse. An
    // upright unit box lit from straight above has xx = zz = 0.25 and xz = 0, so both are 0.25 and
    // a and b become 0.5 * 1.25 + 0.05 = 0.675.
    const float half = (xx + zz) * 0.5f, spread = std::sqrt(std::max(half * half - (xx * zz - xz * xz), 0.f));
    const float major = half + spread, minor = std::max(half - spread, 1e-6f);
    // With xz near 0 the eigenvector formula can give a zero vector, so the wider axis is taken
    // outright.
    Vector3 along = std::fabs(xz) > 1e-6f ? Vector3{major - zz, 0, xz} : (xx >= zz ? Vector3{1, 0, 0} : Vector3{0, 0, 1});
    along = along.normalized();
    const Vector3 across{-along.z, 0, along.x};
    // Softened past the box's own outline; a high object's shadow is fainter.
    const float a = std::sqrt(major) * 1.25f + 0.05f, b = std::sqrt(minor) * 1.25f + 0.05f;
    // Height 1 gives 0.75; from 3 upwards it stays at 0.25.
    const float fade = std::clamp(1.f - height / 4.f, 0.25f, 1.f);
    Vector3 ground = centre - toward * ((centre.y - planeHeight) / toward.y);
    ground.y = lift;
    const float alpha = strength * fade * (1.f - lighting.Fog(ground));
    if (alpha <= 0.01f) continue;
    // The corners run to 1 both ways, and the shader reaches zero alpha at length 1, so the quad's
    // edges do not show.
    for (const auto& [s, r] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
      const Vector3 p = ground + along * (a * s) + across * (b * r);
      vertices_.push_back({{p.x, p.y, p.z}, {s, r}, alpha});
    }
  }
}

int GlShadowBatch::Draw(const Matrix4x4& viewProjection) {
  if (!shader_ || vertices_.empty()) return 0;
  shader_->Use();
  glUniformMatrix4fv(shader_->Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.data());
  return stream_->Draw(vertices_, GlQuadStream::Depth::Tested);
}

}  // namespace engine
