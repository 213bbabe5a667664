/*
 * Keeps an on/off state and shows it by enabling one of two optional graphics and disabling the
 * other. SetIsOn notifies last, so listeners find the state and graphics already updated, and
 * clicks take the same path.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged_.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowState();
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  ShowState();
}

void Toggle::SetOffGraphic(Graphic* graphic) {
  offGraphic_ = graphic;
  ShowState();
}

void Toggle::ShowState() {
  if (Graphic* on = graphic_.get()) on->SetEnabled(isOn_);
  if (Graphic* off = offGraphic_.get()) off->SetEnabled(!isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine
