#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace engine {

class RectTransform;
class Transform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a tree of UI widgets. A root canvas in a screen-space mode
// fills the screen and follows its size; in it, positions are pixels with
// the origin at the bottom left, or units of a reference screen when one is
// set. Disabling a canvas hides everything under it and takes it out of
// pointer routing.
class Canvas final : public Component {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  // Root canvases with a higher order draw (and take presses) above lower ones;
  // equal orders stack in the order the canvases were enabled.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // A root canvas laid out for a reference screen (a phone's 540 x 960, say)
  // scales by the smaller of the screen's ratios to it, so the reference fits
  // whole on any screen and the canvas's rectangle is at least the reference
  // in each direction. Zero (the default) lays out in pixels.
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 size);
  // Pixels a canvas unit spans: 1 without a reference resolution.
  float scaleFactor() const;

  RectTransform& rectTransform();
  bool isRootCanvas() const;
  Canvas& rootCanvas();
  // The nearest canvas at or above the object, or null.
  static Canvas* Of(const Transform& at);
  // Every canvas at or above the object is enabled (and there is one).
  static bool DrawsAt(const Transform& at);

  // Fits a screen-space root canvas to the screen when the screen's size
  // changed since the last fit; the UI service calls it every frame, so the
  // canvas and every widget anchored in it follow a resize or a rotation.
  void FitScreen();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  Vector2 referenceResolution_{};
  Vector2 fitted_{-1, -1};
};

}  // namespace engine
