#include "platform/ui/backend/WorldTextRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/backend/GlQuadStream.h"
#include "platform/render/backend/GlShader.h"
#include "platform/render/backend/RenderPose.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/WorldText.h"
#include "platform/ui/backend/GlyphAtlas.h"
#include "platform/ui/backend/GlyphTexture.h"

namespace engine {
namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
uniform float uLift;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  vec4 view = uView * vec4(aPosition, 1.0);
  vec4 clip = uProjection * view;
  vec4 lifted = uProjection * vec4(view.xy, max(view.z - uLift, view.z * 0.5), 1.0);
  float depth = max(lifted.z / lifted.w, -1.0);
  gl_Position = vec4(clip.xy, depth * clip.w, clip.w);
}
)";

constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uGlyphs;
out vec4 fragColor;
const float kEdge = 128.0 / 255.0;
const float kOutline = 0.16;
void main() {
  float v = texture(uGlyphs, vUv).r;
  float w = max(fwidth(v) * 0.7, 1e-4);
  float inside = smoothstep(kEdge - w, kEdge + w, v);
  float outline = smoothstep(kEdge - kOutline - w, kEdge - kOutline + w, v);
  fragColor = vec4(vColor.rgb * inside, vColor.a * outline);
}
)";

}  // namespace

WorldTextRenderer::WorldTextRenderer(GlyphAtlas& atlas, GlyphTexture& glyphs)
    : atlas_(atlas), glyphs_(glyphs), layout_(atlas), shader_(GlShader::Create("world text", kVertex, kFragment)) {
  if (!shader_) return;
  shader_->Use();
  viewUniform_ = shader_->Uniform("uView");
  projectionUniform_ = shader_->Uniform("uProjection");
  liftUniform_ = shader_->Uniform("uLift");
  glUniform1i(shader_->Uniform("uGlyphs"), 0);

  stream_ = std::make_unique<GlQuadStream>(sizeof(Vertex), std::initializer_list<int>{3, 2, 4});
}

WorldTextRenderer::~WorldTextRenderer() = default;

int WorldTextRenderer::Draw(World& world, const Matrix4x4& view, const Matrix4x4& projection, Vector3 right,
                            Vector3 up) {
  vertices_.clear();
  if (!shader_) return 0;
  const auto* system = world.findService<RenderSystem>();
  if (!system) return 0;
  for (const WorldText* text : system->worldTexts()) {
    if (!text->visible() || text->text().empty() || text->color().a <= 1e-3f) continue;
    const RenderPose pose = RenderPose::Of(text->transform());
    const float size = text->fontSize() * std::fabs(pose.scale.y);
    if (!(size > 1e-4f)) continue;
    TextStyle style;
    style.font = atlas_.defaultFont();
    style.size = size;
    style.alignment = text->alignment();
    style.wrap = false;
    quads_.clear();
    layout_.Lay(text->text(), {}, style, quads_);
    const Vector3 anchor = pose.position;
    const Color c = text->color();
    for (const GlyphQuad& q : quads_) {
      const auto vertex = [&](float x, float y, float u, float v) {
        const Vector3 p = anchor + right * x + up * y;
        vertices_.push_back({p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
      };
      vertex(q.x0, q.y0, q.u0, q.v0);
      vertex(q.x1, q.y0, q.u1, q.v0);
      vertex(q.x1, q.y1, q.u1, q.v1);
      vertex(q.x0, q.y1, q.u0, q.v1);
    }
  }
  if (vertices_.empty()) return 0;

  glyphs_.Sync(atlas_);
  glyphs_.Bind(0);
  shader_->Use();
  glUniformMatrix4fv(viewUniform_, 1, GL_FALSE, view.data());
  glUniformMatrix4fv(projectionUniform_, 1, GL_FALSE, projection.data());
  glUniform1f(liftUniform_, kLift);
  return stream_->Draw(vertices_, GlQuadStream::Depth::Tested);
}

}  // namespace engine
