/*
 * Computes a widget's rectangle from its parent's size and writes the resulting position into the
 * Transform. The Transform's local position is the only store of where the widget is;
 * anchoredPosition is derived from it by subtracting reference_, the anchor point of the last
 * placement. Changing anchors, pivot or size runs Relayout, which moves the widget to its new
 * reference point and then does the same for its children. Reading rect() walks up through the
 * parents each time, as no size is cached.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"

namespace engine {
namespace {

RectTransform* RectOf(const Transform* t) { return t ? t->gameObject().GetComponent<RectTransform>() : nullptr; }

}  // namespace

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
  auto* made = object.AddComponent<RectTransform>();
  // Harmless if Awake has already placed it, because placed_ lets only the first call act.
  made->EnsurePlaced();
  return *made;
}

void RectTransform::Awake() { EnsurePlaced(); }

Vector2 RectTransform::ParentSize() const {
  const RectTransform* parent = RectOf(transform().parent());
  return parent ? parent->rect().size() : Vector2::zero();
}

Rect RectTransform::rect() const {
  const Vector2 parent = ParentSize();
  // In a parent 400 wide, anchors 0.25 to 0.75 and a sizeDelta of 20 give 200 + 20 = 220; with the
  // pivot at 0.5, the rectangle then starts at x = -110.
  const Vector2 size{parent.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                     parent.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::ComputeReference() const {
  const RectTransform* parent = RectOf(transform().parent());
  if (!parent) return Vector2::zero();
  const Rect area = parent->rect();
  // Spread anchors take the point between them at the pivot's fraction: anchors 0.2 and 0.8 with a
  // pivot of 0.5 give 0.5.
  const Vector2 anchor{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                       anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {area.x + area.width * anchor.x, area.y + area.height * anchor.y};
}

void RectTransform::SetLocalXY(Vector2 xy) {
  Transform& t = transform();
  const Vector3 local = t.localPosition();
  // Only x and y belong to the layout, so z is carried over.
  t.SetLocalPosition({xy.x, xy.y, local.z});
}

void RectTransform::EnsurePlaced() {
  // A second run would add the reference point to a position that already includes it.
  if (placed_) return;
  placed_ = true;
  // Whatever local offset the object had becomes its anchored position.
  reference_ = ComputeReference();
  // With a reference point at x = 100, an object at local x = 10 moves to 110 and reads back an
  // anchoredPosition of 10.
  SetLocalXY(reference_ + transform().localPosition().xy());
}

Vector2 RectTransform::anchoredPosition() {
  EnsurePlaced();
  return transform().localPosition().xy() - reference_;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  EnsurePlaced();
  SetLocalXY(reference_ + position);
}

void RectTransform::Relayout() {
  // Must be read before reference_ changes, as it is measured from the old reference point.
  const Vector2 kept = anchoredPosition();
  reference_ = ComputeReference();
  SetLocalXY(reference_ + kept);
  RelayoutChildren();
}

void RectTransform::RelayoutChildren() {
  for (Transform* child : transform().children()) {
    // A child without a RectTransform ends the pass for its branch, so nothing beneath it is
    // re-placed.
    if (RectTransform* rt = RectOf(child)) rt->Relayout();
  }
}

void RectTransform::SetAnchorMin(Vector2 anchor) { SetAnchors(anchor, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 anchor) { SetAnchors(anchorMin_, anchor); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  EnsurePlaced();
  anchorMin_ = min;
  anchorMax_ = max;
  Relayout();
}

void RectTransform::SetPivot(Vector2 pivot) {
  EnsurePlaced();
  pivot_ = pivot;
  Relayout();
}

void RectTransform::SetSizeDelta(Vector2 size) {
  EnsurePlaced();
  sizeDelta_ = size;
  Relayout();
}

Rect RectTransform::GetPixelRect() const {
  const Transform& t = transform();
  const Vector3 scale = t.lossyScale();
  const Vector3 at = t.position();
  const Rect local = rect();
  Rect pixels{at.x + local.x * scale.x, at.y + local.y * scale.y, local.width * scale.x, local.height * scale.y};
  // A mirrored widget (negative scale) still covers the same pixels.
  if (pixels.width < 0) {
    // Here x was the right edge: x = 100 with width -40 becomes x = 60 with width 40.
    pixels.x += pixels.width;
    pixels.width = -pixels.width;
  }
  if (pixels.height < 0) {
    pixels.y += pixels.height;
    pixels.height = -pixels.height;
  }
  return pixels;
}

}  // namespace engine
