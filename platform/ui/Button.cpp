/*
 * Raises onClick for a click that arrives while the button is active and interactable.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEvent&) {
  if (isActiveAndEnabled() && IsInteractable()) onClick_.Invoke();
}

}  // namespace engine
