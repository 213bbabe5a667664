/*
 * Keeps a value inside a range and on its steps, and mirrors it in the anchors of an optional fill
 * and handle. Pointer presses and drags become a fraction of the track's pixel width and go
 * through SetValue, which notifies listeners on a change. Range and step changes re-constrain the
 * value silently.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Slider::SetRange(float min, float max) {
  if (!std::isfinite(min) || !std::isfinite(max)) return;
  min_ = std::min(min, max);
  max_ = std::max(min, max);
  SetValueWithoutNotify(value_);
}

void Slider::SetStep(float step) {
  step_ = std::isfinite(step) && step > 0.f ? step : 0.f;
  SetValueWithoutNotify(value_);
}

float Slider::Constrain(float value) const {
  // Falling back to the current value makes SetValue with NaN or infinity a no-op.
  if (!std::isfinite(value)) return value_;
  value = std::clamp(value, min_, max_);
  // Steps count from the minimum, and the cap handles a range that is no whole number of steps:
  // for 0 to 10 with step 4, 9 snaps to 8, while 10 rounds up to 12 and is cut to 10.
  if (step_ > 0.f) value = std::min(max_, min_ + std::round((value - min_) / step_) * step_);
  return value;
}

// An empty range reads as 0 instead of dividing by zero.
float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f; }

void Slider::SetValue(float value) {
  const float constrained = Constrain(value);
  // Compared after snapping, so a drag that stays within one step raises nothing.
  if (constrained == value_) return;
  SetValueWithoutNotify(constrained);
  onValueChanged_.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Constrain(value);
  ShowValue();
}

void Slider::SetFillRect(RectTransform* fill) {
  fill_ = fill;
  ShowValue();
}

void Slider::SetHandleRect(RectTransform* handle) {
  handle_ = handle;
  ShowValue();
}

void Slider::ShowValue() {
  // Both hang on anchors, so they follow the slider through any resize.
  const float t = normalizedValue();
  if (RectTransform* fill = fill_.get()) {
    fill->SetAnchors({0, 0}, {t, 1});
    fill->SetSizeDelta({0, 0});
    fill->SetAnchoredPosition({0, 0});
  }
  if (RectTransform* handle = handle_.get()) {
    handle->SetAnchors({t, 0.5f}, {t, 0.5f});
    handle->SetAnchoredPosition({0, 0});
  }
}

void Slider::SetFromPointer(float x) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  const Rect track = RectTransform::Of(gameObject()).GetPixelRect();
  if (track.width <= 0.f) return;
  // On a track 200 pixels wide starting at x = 100, a pointer at 150 gives 0.25; beyond either end
  // it holds the end value.
  SetValue(min_ + (max_ - min_) * std::clamp((x - track.x) / track.width, 0.f, 1.f));
}

void Slider::OnPointerDown(const PointerEvent& event) {
  // The base call records the press for state(), which this override would otherwise lose.
  Selectable::OnPointerDown(event);
  SetFromPointer(event.position.x);
}

void Slider::OnPointerDrag(const PointerEvent& event) { SetFromPointer(event.position.x); }

}  // namespace engine
