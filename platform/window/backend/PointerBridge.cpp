#include "platform/window/backend/PointerBridge.h"

#include "platform/input/Input.h"

namespace engine {

void PointerBridge::Move(Input& input, Vector2 position) {
  position_ = position;
  input.MovePointer(position);
}

void PointerBridge::Press(Input& input) {
  if (held_) return;
  held_ = true;
  ++presses_;
  input.PressPointer();
}

void PointerBridge::Release(Input& input) {
  if (!held_) return;
  held_ = false;
  ++releases_;
  input.ReleasePointer();
}

void PointerBridge::Feed(Input& input) {
  const auto send = [&](TouchPhase phase) {
    input.SetTouches({Touch{0, position_, {}, phase}});
    fedPosition_ = position_;
  };
  if (touching_) {
    if (releases_ > 0) {
      // The finger lifted; a press since then begins next frame.
      send(TouchPhase::Ended);
      touching_ = false;
      presses_ = held_ ? 1 : 0;
      releases_ = 0;
      return;
    }
    if (!(position_ == fedPosition_)) send(TouchPhase::Moved);
    // Otherwise the touch carries over as stationary by itself.
    presses_ = 0;
    return;
  }
  if (presses_ > 0) {
    send(TouchPhase::Began);
    touching_ = true;
    // A press already released again ends next frame.
    releases_ = held_ ? 0 : 1;
    presses_ = 0;
    return;
  }
  releases_ = 0;
}

}  // namespace engine
