#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace engine {

class GameObject;

// The rectangle of a UI object, laid out in its parent's rectangle. It sits
// beside the object's Transform and places it: the Transform's position is
// the pivot's position, so on a screen-space overlay canvas a widget's world
// position is its pixel position, and moving the Transform (a tween, a drag)
// moves the rectangle.
//
// anchorMin/anchorMax are fractions of the parent's rectangle; equal anchors
// pin a point, spread anchors stretch. anchoredPosition is the pivot's offset
// from the anchors' reference point; sizeDelta is the size beyond the
// anchors' span.
class RectTransform : public Component {
 public:
  // The object's RectTransform, added (and placed) when it has none.
  static RectTransform& Of(GameObject& object);

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 anchor);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 anchor);
  void SetAnchors(Vector2 min, Vector2 max);
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 pivot);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 size);
  Vector2 anchoredPosition();
  void SetAnchoredPosition(Vector2 position);

  // In the object's own space: the pivot is at (0, 0).
  Rect rect() const;
  // In screen pixels, for an object on an overlay canvas: the rectangle at
  // the Transform's position, scaled by its lossy scale (rotation ignored).
  Rect GetPixelRect() const;

  // Re-places this object and everything below it after a parent's size
  // changed, keeping each anchoredPosition.
  void Relayout();

  void Awake() override;

 private:
  Vector2 ComputeReference() const;
  Vector2 ParentSize() const;
  void EnsurePlaced();
  void SetLocalXY(Vector2 xy);
  void RelayoutChildren();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 reference_;  // the anchors' reference point in the parent's space, as last placed
  bool placed_ = false;
};

}  // namespace engine
