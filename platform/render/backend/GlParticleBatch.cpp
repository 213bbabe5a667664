/*
 * Gathers the live particles of the given systems into camera-facing quads and draws them in one
 * call. Draw lays out four vertices a particle on the CPU, each with the same centre and size but
 * its own corner. The vertex shader spreads the corners and the fragment shader rounds the square
 * off. The quad stream is made only when the shader compiled, so Draw checks the shader before it
 * goes further.
 */
#include "platform/render/backend/GlParticleBatch.h"

#include "platform/render/ParticleSystem.h"
#include "platform/render/backend/GlQuadStream.h"
#include "platform/render/backend/GlShader.h"

namespace engine {
namespace {

// The corner is added after the view matrix, in the camera's own axes, which keeps the quad facing
// the camera however it turns.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner.xy;
  vColor = aColor;
  vec4 view = uView * vec4(aPosition, 1.0);
  view.xy += aCorner.xy * aCorner.z;
  gl_Position = uProjection * view;
}
)";

// Corners lie at 0.5, so r reaches 1 at the middle of an edge and the alpha is 0 from there out to
// the corners.
constexpr const char* kFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vCorner) * 2.0;
  float a = 1.0 - smoothstep(0.55, 1.0, r);
  vec3 core = mix(vColor.rgb, vec3(1.0), 0.35 * (1.0 - smoothstep(0.0, 0.45, r)));
  fragColor = vec4(core, vColor.a * a);
}
)";

}  // namespace

GlParticleBatch::GlParticleBatch() : shader_(GlShader::Create("particles", kVertex, kFragment)) {
  if (!shader_) return;
  viewUniform_ = shader_->Uniform("uView");
  projectionUniform_ = shader_->Uniform("uProjection");
  // The 3, 3 and 4 floats have to follow both Vertex's field order and the shader's locations.
  stream_ = std::make_unique<GlQuadStream>(sizeof(Vertex), std::initializer_list<int>{3, 3, 4});
}

GlParticleBatch::~GlParticleBatch() = default;

int GlParticleBatch::Draw(const std::vector<ParticleSystem*>& systems, const Matrix4x4& view,
                          const Matrix4x4& projection) {
  vertices_.clear();
  if (!shader_) return 0;
  for (const ParticleSystem* system : systems) {
    for (const Particle& p : system->particles()) {
      // Written as a negation so that a NaN size is dropped too.
      if (!(p.size > 0) || p.color.a <= 1e-3f) continue;
      const float life = p.lifetime > 0 ? p.age / p.lifetime : 1.f;
      // At life 0.8 the fade is 1 - 0.2 / 0.4 = 0.5. A lifetime of 0 counts as life 1 and draws
      // nothing.
      const float fade = life < 0.6f ? 1.f : (life >= 1.f ? 0.f : 1.f - (life - 0.6f) / 0.4f);
      const float a = p.color.a * fade;
      if (a <= 1e-3f) continue;
      for (const auto& [cx, cy] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {
        vertices_.push_back({p.position.x, p.position.y, p.position.z, cx, cy, p.size, p.color.r, p.color.g,
                             p.color.b, a});
      }
    }
  }
  if (vertices_.empty()) return 0;
  shader_->Use();
  glUniformMatrix4fv(viewUniform_, 1, GL_FALSE, view.data());
  glUniformMatrix4fv(projectionUniform_, 1, GL_FALSE, projection.data());
  return stream_->Draw(vertices_, GlQuadStream::Depth::Tested);
}

}  // namespace engine
