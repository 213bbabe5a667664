#pragma once
#include "platform/core/Ref.h"
#include "platform/events/BoundEvent.h"
#include "platform/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value between a minimum and a maximum, set by pressing or dragging
// along the slider's own rectangle (left is the minimum). Values snap to the
// step when there is one. Every change of value through the pointer or
// SetValue raises onValueChanged once; a set to the value it has raises
// nothing. The fill stretches from the left edge to the value and the
// handle sits on it.
class Slider : public Selectable {
 public:
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // A range the wrong way round is turned; the value is kept inside it.
  void SetRange(float min, float max);
  float step() const { return step_; }
  void SetStep(float step);

  float value() const { return value_; }
  // Where the value sits in the range: 0 at the minimum, 1 at the maximum.
  float normalizedValue() const;
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  BoundEvent<float>& onValueChanged() { return onValueChanged_; }

  void SetFillRect(RectTransform* fill);
  void SetHandleRect(RectTransform* handle);

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;

 private:
  float Constrain(float value) const;
  void SetFromPointer(float x);
  void ShowValue();

  float min_ = 0.f;
  float max_ = 1.f;
  float step_ = 0.f;
  float value_ = 0.f;
  Ref<RectTransform> fill_;
  Ref<RectTransform> handle_;
  BoundEvent<float> onValueChanged_;
};

}  // namespace engine
