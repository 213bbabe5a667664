/*
 * Draws the screen-space UI as a single batch of quads. Draw lists the root canvases in sorting
 * order, CollectSelectables maps graphics to the selectables that target them, and Walk then
 * visits the same trees, with Emit turning each graphic into glyph or shape quads in vertices_.
 * One shader draws them all, choosing by the mode stored in each vertex. The glyph texture is
 * synced only after the walk, because laying out text may bake new glyphs.
 */
#include "platform/ui/backend/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/backend/GlQuadStream.h"
#include "platform/render/backend/GlShader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/backend/GlyphAtlas.h"
#include "platform/ui/backend/GlyphTexture.h"

namespace engine {
namespace {

// Must match the `mode == 5` branch of the fragment shader; SpriteShape leaves this value free.
constexpr float kGlyphMode = 5;

// Positions are screen pixels with y up: x = 960 on a screen 1920 wide lands at clip 0. aLocal is
// an atlas coordinate for glyphs and a pixel offset from the lower left corner for shapes. aShape
// holds the mode, the full width and height, and the corner radius or avatar seed.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vShape;
void main() {
  vLocal = aLocal;
  vColor = aColor;
  vShape = aShape;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes are signed distances in pixels (negative inside), so their edges
// are one smooth pixel wide at any size; glyphs read the distance field.
constexpr const char* kFragment = R"(
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
uniform sampler2D uGlyphs;
out vec4 fragColor;
const float kEdge = 128.0 / 255.0;
float Coverage(float d) {
  return clamp(0.5 - d / max(fwidth(d), 1e-3), 0.0, 1.0);
}
void main() {
  int mode = int(vShape.x + 0.5);
  vec4 color = vColor;
  if (mode == 5) {
    float v = texture(uGlyphs, vLocal).r;
    float w = max(fwidth(v) * 0.7, 1e-4);
    color.a *= smoothstep(kEdge - w, kEdge + w, v);
  } else if (mode != 0) {
    vec2 halfSize = max(vShape.yz * 0.5, vec2(1e-3));
    vec2 p = vLocal - halfSize;
    float d;
    if (mode == 1) {
      float r = min(vShape.w, min(halfSize.x, halfSize.y));
      vec2 q = abs(p) - halfSize + r;
      d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    } else {
      float radius = min(halfSize.x, halfSize.y);
      vec2 n = p / halfSize;
      float len = length(n) * radius;
      if (mode == 2) {
        d = len - radius;
      } else if (mode == 6) {
        // A heart over the box: two round lobes meeting in a point at the bottom.
        vec2 h = vec2(abs(n.x) * 0.61, (n.y + 1.0) * 0.555);
        float dh;
        if (h.x + h.y > 1.0) {
          dh = length(h - vec2(0.25, 0.75)) - 0.35355;
        } else {
          vec2 a = h - vec2(0.0, 1.0);
          vec2 b = h - 0.5 * max(h.x + h.y, 0.0);
          dh = sqrt(min(dot(a, a), dot(b, b))) * sign(h.x - h.y);
        }
        d = dh / 0.58 * radius;
      } else if (mode == 7) {
        // A bust on a disc; the tint comes from the person's name.
        d = len - radius;
        float head = length(n - vec2(0.0, 0.22)) - 0.32;
        float shoulders = length((n - vec2(0.0, -0.78)) / vec2(0.72, 0.5)) - 1.0;
        float bust = min(head, shoulders * 0.45);
        float hue = vShape.w * 6.2831853;
        vec3 tint = 0.55 + 0.35 * cos(hue + vec3(0.0, 2.094, 4.189));
        color.rgb *= mix(tint, tint * 0.35 + 0.6, clamp(0.5 - bust * radius, 0.0, 1.0));
      } else if (mode == 3) {
        d = min(abs(len - radius * 0.8) - radius * 0.12, len - radius * 0.16);
      } else {
        d = len - radius;
        float rim = 1.0 - clamp(abs(len - radius * 0.8) - radius * 0.05, 0.0, 1.0);
        float light = clamp(1.0 - length(n - vec2(-0.35, 0.35)), 0.0, 1.0);
        color.rgb = color.rgb * mix(1.0, 0.7, rim) + vec3(0.25) * light * light;
      }
    }
    color.a *= Coverage(d);
  }
  fragColor = color;
}
)";

// A disabled widget is pulled towards grey, then dimmed and faded: opaque red (1, 0, 0) becomes
// (0.6, 0.2, 0.2), then (0.48, 0.16, 0.16) with alpha 0.6. Hovering counts only in the normal
// state.
Color Tint(Color c, SelectionState state, bool hovered) {
  switch (state) {
    case SelectionState::Disabled: {
      const float grey = (c.r + c.g + c.b) / 3.f;
      const Color flat{grey, grey, grey, c.a};
      return Color::Lerp(c, flat, 0.6f) * Color{0.8f, 0.8f, 0.8f, 0.6f};
    }
    case SelectionState::Pressed: return c * Color{0.85f, 0.85f, 0.85f, 1};
    case SelectionState::Normal: break;
  }
  if (!hovered) return c;
  // The added 0.04 brightens black as well; a channel at 0.5 becomes 0.58, and none goes past 1.
  return {std::min(1.f, c.r * 1.08f + 0.04f), std::min(1.f, c.g * 1.08f + 0.04f),
          std::min(1.f, c.b * 1.08f + 0.04f), c.a};
}

// The first component of type T that is not being destroyed, or null. Disabled ones count too.
template <class T>
const T* Find(const GameObject& object) {
  for (const auto& component : object.components()) {
    if (component->destroying()) continue;
    if (auto* found = dynamic_cast<const T*>(component.get())) return found;
  }
  return nullptr;
}

// A disabled canvas, nested ones included, hides its whole subtree, the same rule that UiInput
// applies to hit tests.
bool CanvasHides(const GameObject& object) {
  for (const auto& component : object.components()) {
    if (auto* canvas = dynamic_cast<const Canvas*>(component.get()); canvas && !canvas->enabled()) return true;
  }
  return false;
}

// A selectable without an explicit target uses the first graphic on its own object.
const Graphic* TargetOf(const Selectable& selectable) {
  if (const Graphic* target = selectable.targetGraphic()) return target;
  return Find<Graphic>(selectable.gameObject());
}

}  // namespace

UiRenderer::UiRenderer(GlyphAtlas& atlas, GlyphTexture& glyphs)
    : atlas_(atlas), glyphs_(glyphs), layout_(atlas), shader_(GlShader::Create("ui", kVertex, kFragment)) {
  // Without a shader, stream_ stays null; Draw tests shader_ before it gets that far.
  if (!shader_) return;
  shader_->Use();
  screenUniform_ = shader_->Uniform("uScreen");
  // Unit 0 is the one Draw binds the glyph texture to. Uniforms are set on the program in use,
  // hence Use() first.
  glUniform1i(shader_->Uniform("uGlyphs"), 0);

  // The sizes follow the vertex shader's locations 0 to 3 and add up to the 12 floats that
  // PushQuad writes.
  stream_ = std::make_unique<GlQuadStream>(sizeof(Vertex), std::initializer_list<int>{2, 2, 4, 4});
}

UiRenderer::~UiRenderer() = default;

// About 6% of the height in whole pixels, kept between 2 and 6: a height of 50 gives 3, 20 gives 2
// and 200 gives 6.
float UiRenderer::PressDepth(float height) { return std::clamp(std::round(height * 0.06f), 2.f, 6.f); }

const Selectable* UiRenderer::SelectableFor(const Graphic& graphic) const {
  auto it = targets_.find(&graphic);
  return it == targets_.end() ? nullptr : it->second;
}

// Runs as a pass of its own because a target may be drawn before the walk reaches its selectable.
// When two selectables share a target, the later one visited wins.
void UiRenderer::CollectSelectables(const Transform& at) {
  const GameObject& object = at.gameObject();
  if (!object.activeInHierarchy() || CanvasHides(object)) return;
  for (const auto& component : object.components()) {
    auto* selectable = dynamic_cast<const Selectable*>(component.get());
    if (!selectable || !selectable->enabled() || selectable->destroying()) continue;
    if (const Graphic* target = TargetOf(*selectable)) targets_[target] = selectable;
  }
  for (const Transform* child : at.children()) CollectSelectables(*child);
}

// `offset` is passed by value, so a press moves this object and its descendants but not its
// siblings. Offsets of nested pressed widgets add up.
void UiRenderer::Walk(const Transform& at, Vector2 offset) {
  const GameObject& object = at.gameObject();
  if (!object.activeInHierarchy() || CanvasHides(object)) return;
  // A pressed widget sinks with everything on and under it (its label too).
  for (const auto& component : object.components()) {
    auto* selectable = dynamic_cast<const Selectable*>(component.get());
    if (!selectable || !selectable->enabled() || selectable->state() != SelectionState::Pressed) continue;
    if (const Graphic* target = TargetOf(*selectable)) {
      // The depth comes from the target's height, which need not be that of this object.
      if (const auto* rt = target->GetComponent<RectTransform>()) offset.y -= PressDepth(rt->GetPixelRect().height);
    }
  }
  for (const auto& component : object.components()) {
    auto* graphic = dynamic_cast<const Graphic*>(component.get());
    if (graphic && graphic->enabled() && !graphic->destroying()) Emit(*graphic, offset);
  }
  // Children come after the object's own graphics, so they are painted over them.
  for (const Transform* child : at.children()) Walk(*child, offset);
}

void UiRenderer::Emit(const Graphic& graphic, Vector2 offset) {
  const auto* rt = graphic.GetComponent<RectTransform>();
  if (!rt) return;
  Rect rect = rt->GetPixelRect();
  Color color = graphic.drawColor();
  if (color.a <= 1e-3f) return;

  const Selectable* selectable = SelectableFor(graphic);
  SelectionState state = SelectionState::Normal;
  if (selectable) {
    state = selectable->state();
    // Tested before the offset is added, so hovering uses the same unshifted rectangle as
    // UiInput's hit test.
    color = Tint(color, state, state == SelectionState::Normal && rect.Contains(pointer_));
  }
  rect.x += offset.x;
  rect.y += offset.y;

  if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
    const Vector3 scale = text->transform().lossyScale();
    TextStyle style;
    style.font = atlas_.FontFor(text->font());
    // The absolute value keeps the size positive under a mirrored scale; a scale of 0 lays out
    // nothing.
    style.size = text->fontSize() * std::fabs(scale.y);
    style.alignment = text->alignment();
    style.snap = true;
    glyphQuads_.clear();
    layout_.Lay(text->text(), rect, style, glyphQuads_);
    for (const GlyphQuad& q : glyphQuads_) {
      PushQuad({q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0}, q.u0, q.v0, q.u1, q.v1, color, kGlyphMode, {}, 0);
    }
    return;
  }

  SpriteShape shape = SpriteShape::Plain;
  float fill = 1;
  bool preserveAspect = false;
  float seed = 0;
  if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
    shape = SpriteShapeFor(image->sprite());
    // Maps the name to a value from 0 up to, but not including, 1, which the shader turns into a
    // hue. The same name gets the same tint throughout a run.
    if (shape == SpriteShape::Avatar) seed = static_cast<float>(std::hash<std::string>{}(image->sprite()) % 997) / 997.f;
    if (image->type() == ImageType::Filled) fill = image->fillAmount();
    preserveAspect = image->preserveAspect();
  }
  if (selectable) {
    if (shape == SpriteShape::Plain) shape = SpriteShape::RoundedRect;
    // The lip is a darker copy drawn first and a little lower, so only its bottom strip shows
    // beneath the face. While pressed it is left out, and the face drops by the offset from Walk
    // instead.
    if (state != SelectionState::Pressed) {
      const float depth = PressDepth(rect.height);
      const Color lip{color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, color.a};
      PushShape({rect.x, rect.y - depth, rect.width, rect.height}, lip, shape, fill, preserveAspect);
    }
  }
  PushShape(rect, color, shape, fill, preserveAspect, seed);
}

void UiRenderer::PushShape(Rect rect, Color color, SpriteShape shape, float fill, bool preserveAspect, float seed) {
  // Keeps the largest centred square: 100 x 40 becomes 40 x 40, moved 30 to the right. Plain
  // rectangles are left as they are.
  if (preserveAspect && shape != SpriteShape::Plain) {
    const float side = std::min(rect.width, rect.height);
    rect = {rect.x + (rect.width - side) * 0.5f, rect.y + (rect.height - side) * 0.5f, side, side};
  }
  if (rect.width <= 0 || rect.height <= 0 || fill <= 0) return;
  const Vector2 size{rect.width, rect.height};
  // A profile picture takes its person's tint in the corner radius's place.
  const float radius =
      shape == SpriteShape::Avatar ? seed : std::min(12.f, 0.25f * std::min(rect.width, rect.height));
  // A filled image shows its left share; the shape keeps its whole size.
  const Rect shown{rect.x, rect.y, rect.width * fill, rect.height};
  // Local coordinates run over the shown part while `size` stays whole. At width 100 and fill 0.3
  // the quad is 30 wide, yet the shader still centres the shape at 50, so it is cut off rather
  // than squeezed.
  PushQuad(shown, 0, 0, shown.width, shown.height, color, static_cast<float>(shape), size, radius);
}

// Writes four corners from the lower left, counter-clockwise with y up; v0 belongs to the bottom
// edge. The order of the floats must match the stream's attributes.
void UiRenderer::PushQuad(Rect r, float u0, float v0, float u1, float v1, Color c, float mode, Vector2 size,
                          float radius) {
  const auto vertex = [&](float x, float y, float u, float v) {
    vertices_.push_back({x, y, u, v, c.r, c.g, c.b, c.a, mode, size.x, size.y, radius});
  };
  vertex(r.x, r.y, u0, v0);
  vertex(r.xMax(), r.y, u1, v0);
  vertex(r.xMax(), r.yMax(), u1, v1);
  vertex(r.x, r.yMax(), u0, v1);
}

int UiRenderer::Draw(World& world, int width, int height) {
  // Cleared before the early return, so targets_ keeps no pointers from an earlier frame.
  vertices_.clear();
  targets_.clear();
  auto* ui = world.findService<UiInput>();
  if (!shader_ || !ui) return 0;
  pointer_ = world.input().pointerPosition();

  std::vector<Canvas*>& roots = roots_;
  roots.clear();
  for (Canvas* canvas : ui->canvases()) {
    if (canvas->renderMode() != RenderMode::WorldSpace && canvas->isRootCanvas() && canvas->isActiveAndEnabled()) {
      roots.push_back(canvas);
    }
  }
  // Stable, so canvases of equal order stay in list order as they do in UiInput::Raycast, and the
  // widget painted on top is the one that gets the press.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  // All roots are collected before any is walked, since a selectable may target a graphic under
  // another canvas.
  for (const Canvas* root : roots) CollectSelectables(root->transform());
  for (const Canvas* root : roots) Walk(root->transform(), {});
  if (vertices_.empty()) return 0;

  // Must follow the walk; earlier, glyphs baked during this frame's layout would be missing from
  // the texture.
  glyphs_.Sync(atlas_);
  glyphs_.Bind(0);
  shader_->Use();
  glUniform2f(screenUniform_, static_cast<float>(width), static_cast<float>(height));
  // Depth is ignored because the order of the vertices alone decides what lies on top.
  return stream_->Draw(vertices_, GlQuadStream::Depth::Ignored);
}

}  // namespace engine
