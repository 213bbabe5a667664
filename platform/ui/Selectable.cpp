/*
 * Derives the visual state from the object's own flag, its canvas groups and a tracked press, with
 * Disabled taking precedence over Pressed.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::InteractableAt(transform()); }

SelectionState Selectable::state() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  return pressed_ ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::OnPointerDown(const PointerEvent&) { pressed_ = IsInteractable(); }

void Selectable::OnPointerUp(const PointerEvent&) { pressed_ = false; }

// Ends a press under way, so the widget does not come back looking pressed.
void Selectable::OnDisable() { pressed_ = false; }

}  // namespace engine
