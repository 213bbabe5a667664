#pragma once
#include "platform/math/Vector2.h"

namespace engine {

struct PointerEvent {
  Vector2 position;       // pixels, origin bottom-left
  Vector2 pressPosition;  // where the press began
  Vector2 delta;          // movement since the last event of this press
};

// A component that takes routed presses: the UI service hit-tests the
// widgets under the pointer and hands the press to the nearest target at or
// above the top-most widget hit. Buttons, toggles, touch areas and a
// virtual joystick implement it alongside Component.
class PointerTarget {
 public:
  virtual ~PointerTarget() = default;

  virtual void OnPointerDown(const PointerEvent&) {}
  // The press this target took moved; once a frame while it moves.
  virtual void OnPointerDrag(const PointerEvent&) {}
  // The press this target took ended, wherever the pointer is.
  virtual void OnPointerUp(const PointerEvent&) {}
  // The press ended over the target that took it (after OnPointerUp).
  virtual void OnPointerClick(const PointerEvent&) {}

  // Whether a press this target takes is hidden from the game's pointer reads.
  virtual bool capturesPointer() const { return true; }
};

}  // namespace engine
