#pragma once
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace engine {

class Canvas;
class RectTransform;

// A drawn widget: a coloured rectangle on a canvas. Images and texts derive
// from it; pointer routing hit-tests the ones that are raycast targets.
class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  // Off: presses go through this widget to whatever lies below.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  RectTransform& rectTransform();
  Canvas* canvas() const;
  // Enabled, on an active object, under canvases that are all enabled.
  bool drawn() const;
  // The colour a backend draws: its own alpha times its canvas groups'.
  Color drawColor() const;

  void Awake() override;

 protected:
  explicit Graphic(Color color = Color::white()) : color_(color) {}

 private:
  Color color_;
  bool raycastTarget_ = true;
};

}  // namespace engine
