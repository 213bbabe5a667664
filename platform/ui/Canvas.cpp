/*
 * Fits a screen-space root canvas to the screen by setting its rectangle, scale and position, and
 * finds the canvases above an object by walking up its parents. The setters and the lifecycle
 * hooks lead into FitScreen, which does nothing while the screen still has the size kept in
 * fitted_. Enabling also registers the canvas with UiInput, and disabling takes it out again.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"

namespace engine {

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  // No screen has this size, so the fit below runs even though the screen itself did not change.
  fitted_ = {-1, -1};
  FitScreen();
}

void Canvas::SetReferenceResolution(Vector2 size) {
  referenceResolution_ = {std::max(size.x, 0.f), std::max(size.y, 0.f)};
  fitted_ = {-1, -1};
  FitScreen();
}

float Canvas::scaleFactor() const {
  if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1.f;
  const Screen& screen = world().screen();
  // With a 540 x 960 reference, a 1080 x 2400 screen gives min(2, 2.5) = 2, so the canvas becomes
  // 540 x 1200 units.
  return std::min(static_cast<float>(screen.width()) / referenceResolution_.x,
                  static_cast<float>(screen.height()) / referenceResolution_.y);
}

RectTransform& Canvas::rectTransform() { return RectTransform::Of(gameObject()); }

bool Canvas::isRootCanvas() const {
  const Transform* parent = transform().parent();
  return !parent || Of(*parent) == nullptr;
}

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    // Overwriting on the way up leaves the topmost canvas, whereas Of stops at the nearest.
    if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  }
  return *root;
}

Canvas* Canvas::Of(const Transform& at) {
  for (const Transform* t = &at; t; t = t->parent()) {
    if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

bool Canvas::DrawsAt(const Transform& at) {
  bool found = false;
  for (const Transform* t = &at; t; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      auto* c = dynamic_cast<const Canvas*>(component.get());
      // A canvas being destroyed neither hides the object nor counts as found, so this test
      // precedes the enabled one.
      if (!c || c->destroying()) continue;
      if (!c->enabled()) return false;
      found = true;
    }
  }
  return found;
}

void Canvas::FitScreen() {
  if (renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
  const Screen& screen = world().screen();
  const Vector2 size{static_cast<float>(screen.width()), static_cast<float>(screen.height())};
  if (size == fitted_) return;
  fitted_ = size;
  const float scale = scaleFactor();
  RectTransform& rt = rectTransform();
  // Equal anchors span nothing of a parent, so sizeDelta alone is the canvas's size in units.
  rt.SetAnchors(Vector2::zero(), Vector2::zero());
  rt.SetSizeDelta(size / scale);
  Transform& t = transform();
  t.SetRotation(Quaternion::identity());
  t.SetLocalScale({scale, scale, 1.f});
  const Vector2 pivot = rt.pivot();
  // The position is the pivot's, so this shift puts the rectangle's bottom-left corner on the
  // screen's origin.
  t.SetPosition({size.x * pivot.x, size.y * pivot.y, 0});
}

void Canvas::Awake() { FitScreen(); }

void Canvas::OnEnable() {
  FitScreen();
  world().service<UiInput>().Add(*this);
}

void Canvas::OnDisable() {
  if (auto* ui = world().findService<UiInput>()) ui->Remove(*this);
}

}  // namespace engine
