#pragma once
#include "platform/events/BoundEvent.h"
#include "platform/ui/Selectable.h"

namespace engine {

// Raises onClick when a press that began on it ends on it, while it is
// interactable.
class Button : public Selectable {
 public:
  BoundEvent<>& onClick() { return onClick_; }

  void OnPointerClick(const PointerEvent& event) override;

 private:
  BoundEvent<> onClick_;
};

}  // namespace engine
