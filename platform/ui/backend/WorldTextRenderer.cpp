/*
 * Turns the world's visible texts into camera-facing glyph quads and draws them together. Build
 * comes first: it lays out each text that shows, places its quads around the object's position and
 * leaves the corners in vertices_. Draw then does the GL work with what Build left. Trim links the
 * two sides, cutting the quads by the same outline constants that go into the fragment shader.
 */
#include "platform/ui/backend/WorldTextRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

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

// Only the depth is replaced: clip.xy and clip.w pass through, so the text keeps its place and
// size on screen. The depth is multiplied by clip.w because the hardware divides by it again.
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

// The outline's reach and how much the edges soften with the field's slope
// on screen, shared by the shader and the quads' trim below.
constexpr float kOutline = 0.16f, kSoften = 0.7f;

// Colour fades to black at the glyph's edge while alpha lasts to the end of the outline. The floor
// of 1e-4 keeps the smoothstep limits apart where the field is flat, as equal limits are undefined
// in GLSL.
std::string Fragment() {
  return R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uGlyphs;
out vec4 fragColor;
const float kEdge = 128.0 / 255.0;
const float kOutline = )" + std::to_string(kOutline) + R"(;
void main() {
  float v = texture(uGlyphs, vUv).r;
  float w = max(fwidth(v) * )" + std::to_string(kSoften) + R"(, 1e-4);
  float inside = smoothstep(kEdge - w, kEdge + w, v);
  float outline = smoothstep(kEdge - kOutline - w, kEdge - kOutline + w, v);
  fragColor = vec4(vColor.rgb * inside, vColor.a * outline);
}
)";
}

}  // namespace

WorldTextRenderer::WorldTextRenderer(GlyphAtlas& atlas, GlyphTexture& glyphs)
    : atlas_(atlas), glyphs_(glyphs), layout_(atlas), shader_(GlShader::Create("world text", kVertex, Fragment().c_str())) {
  // stream_ stays null from here, so Build and Draw test shader_ before anything else.
  if (!shader_) return;
  shader_->Use();
  viewUniform_ = shader_->Uniform("uView");
  projectionUniform_ = shader_->Uniform("uProjection");
  liftUniform_ = shader_->Uniform("uLift");
  glUniform1i(shader_->Uniform("uGlyphs"), 0);

  // Floats per attribute, matching Vertex and the shader's locations 0 to 2.
  stream_ = std::make_unique<GlQuadStream>(sizeof(Vertex), std::initializer_list<int>{3, 2, 4});
}

WorldTextRenderer::~WorldTextRenderer() = default;

float WorldTextRenderer::Trim(float pixelsPerEm) {
  // Written as a negation so that NaN also gives 0, which leaves the quad whole.
  if (!(pixelsPerEm > 0)) return 0;
  // The field's steepest change a screen pixel (fwidth adds both axes: at
  // most the square root of two times the slope), as a share of 255.
  const float fieldPerPixel = GlyphAtlas::kFieldSlope / 255.f * GlyphAtlas::kBakeSize / pixelsPerEm * 1.42f;
  const float lowest = 128.f / 255.f - kOutline - kSoften * fieldPerPixel;  // below it the outline is gone
  // Atlas pixels from the glyph's edge to the outline's end. Softening adds 0.7 * 1.42, about 1,
  // times kBakeSize / pixelsPerEm: some 2 pixels for a text shown at half its baked size.
  const float reach = (static_cast<float>(GlyphAtlas::kEdgeValue) - 255.f * lowest) / GlyphAtlas::kFieldSlope;
  // Half an atlas pixel more for the texture's filtering.
  return std::clamp(static_cast<float>(GlyphAtlas::kPadding) - reach - 0.5f, 0.f,
                    static_cast<float>(GlyphAtlas::kPadding - 1));
}

void WorldTextRenderer::Build(const World& world, const Matrix4x4& view, const Matrix4x4& projection, Vector3 right,
                              Vector3 up, float pixelHeight) {
  // Cleared before the early returns, or Draw would repeat the previous texts.
  vertices_.clear();
  if (!shader_) return;
  const auto* system = world.findService<RenderSystem>();
  if (!system) return;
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
    // A glyph's quad carries its field's padding; where the outline has
    // faded at this size on screen it is trimmed, sparing the rasteriser
    // pixels that would draw nothing.
    const bool orthographic = projection.data()[15] > 0.5f;
    const float depth = orthographic ? 1.f : -view.MultiplyPoint3x4(anchor).z;
    // With size 1, a projection scale of 1.732, 1000 pixels of height and depth 10, an em covers
    // 1.732 * 500 / 10 = 86.6 pixels. An anchor behind the camera gives 0, and so no trim.
    const float pixelsPerEm = depth > 0 ? size * projection.data()[5] * pixelHeight * 0.5f / depth : 0.f;
    const float trim = Trim(pixelsPerEm) * size / GlyphAtlas::kBakeSize;  // in the text's units
    for (const GlyphQuad& q : quads_) {
      const auto vertex = [&](float sx, float sy) {
        const float x = q.x0 + (q.x1 - q.x0) * sx, y = q.y0 + (q.y1 - q.y0) * sy;
        const Vector3 p = anchor + right * x + up * y;
        vertices_.push_back({p.x, p.y, p.z, q.u0 + (q.u1 - q.u0) * sx, q.v0 + (q.v1 - q.v0) * sy, c.r, c.g, c.b, c.a});
      };
      // The trim as a share of the quad, applied to position and uv alike so that the glyph does
      // not stretch: 0.2 off a width of 2 puts the corners at 0.1 and 0.9. An empty side skips the
      // division.
      const float tx = q.x1 > q.x0 ? trim / (q.x1 - q.x0) : 0.f, ty = q.y1 > q.y0 ? trim / (q.y1 - q.y0) : 0.f;
      vertex(tx, ty);
      vertex(1 - tx, ty);
      vertex(1 - tx, 1 - ty);
      vertex(tx, 1 - ty);
    }
  }
}

int WorldTextRenderer::Draw(const Matrix4x4& view, const Matrix4x4& projection) {
  if (!shader_ || vertices_.empty()) return 0;
  glyphs_.Sync(atlas_);
  glyphs_.Bind(0);
  shader_->Use();
  glUniformMatrix4fv(viewUniform_, 1, GL_FALSE, view.data());
  glUniformMatrix4fv(projectionUniform_, 1, GL_FALSE, projection.data());
  glUniform1f(liftUniform_, kLift);
  return stream_->Draw(vertices_, GlQuadStream::Depth::Tested);
}

}  // namespace engine
