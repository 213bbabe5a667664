#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerTarget.h"

namespace engine {

enum class SelectionState { Normal, Pressed, Disabled };

// The shared part of buttons and toggles: whether they respond, and the
// visual state a backend tints the target graphic by.
class Selectable : public Component, public PointerTarget {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // Interactable itself and through every canvas group above it.
  bool IsInteractable() const;
  SelectionState state() const;

  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDisable() override;

 private:
  Ref<Graphic> targetGraphic_;
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine
