#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/events/BoundEvent.h"
#include "platform/ui/Selectable.h"

namespace engine {

// An on/off switch. A click flips it; every change of state through a click
// or SetIsOn raises onValueChanged once with the new state, and a set to the
// state it already has raises nothing. The graphic shows while it is on,
// the off graphic while it is off.
class Toggle : public Selectable {
 public:
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  BoundEvent<bool>& onValueChanged() { return onValueChanged_; }

  Graphic* graphic() const { return graphic_.get(); }
  void SetGraphic(Graphic* graphic);
  Graphic* offGraphic() const { return offGraphic_.get(); }
  void SetOffGraphic(Graphic* graphic);

  void OnPointerClick(const PointerEvent& event) override;

 private:
  void ShowState();

  Ref<Graphic> graphic_;
  Ref<Graphic> offGraphic_;
  BoundEvent<bool> onValueChanged_;
  bool isOn_ = true;
};

}  // namespace engine
