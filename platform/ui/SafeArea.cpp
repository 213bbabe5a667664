/*
 * Turns the screen's safe area into anchors for the object's RectTransform, redoing the work only
 * when the area or the screen size differs from the last fit.
 */
#include "platform/ui/SafeArea.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void SafeArea::Fit() {
  const Screen& screen = world().screen();
  const Rect full{0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height())};
  const Rect area = screen.safeArea();
  if (area == fittedArea_ && full == fittedScreen_) return;
  fittedArea_ = area;
  fittedScreen_ = full;
  // Anchors in fractions of the screen keep the fit whatever the canvas's scale.
  RectTransform& rect = RectTransform::Of(gameObject());
  // On a screen 1000 wide, a safe area from 50 to 950 gives anchors 0.05 and 0.95.
  rect.SetAnchors({area.xMin() / full.width, area.yMin() / full.height},
                  {area.xMax() / full.width, area.yMax() / full.height});
  // With no extra size, the rectangle is exactly the anchors' span.
  rect.SetSizeDelta(Vector2::zero());
  rect.SetAnchoredPosition(Vector2::zero());
}

}  // namespace engine
