#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace engine {

class RectTransform;
class Transform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a tree of UI widgets. A root canvas in a screen-space mode
// fills the screen and follows its size; in it, positions are pixels with
// the origin at the bottom left. Disabling a canvas hides everything under
// it and takes it out of pointer routing.
class Canvas : public Component {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  // Root canvases with a higher order draw (and take presses) above lower ones;
  // equal orders stack in the order the canvases were enabled.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  RectTransform& rectTransform();
  bool isRootCanvas() const;
  Canvas& rootCanvas();
  // The nearest canvas at or above the object, or null.
  static Canvas* Of(const Transform& at);
  // Every canvas at or above the object is enabled (and there is one).
  static bool DrawsAt(const Transform& at);

  // Fits a screen-space root canvas to the screen when the screen's size
  // changed since the last fit; the UI service calls it every frame.
  void FitScreen();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  Vector2 fitted_{-1, -1};
};

}  // namespace engine
