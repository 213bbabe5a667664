#pragma once
#include "platform/math/Vector2.h"

namespace engine {

class Input;

// Makes the mouse behave as a phone's first finger: pointer 0 (pressed,
// dragged, released) and the touch with finger id 0, whose phases follow
// the presses frame by frame. A press and release between two frames still
// reads as a touch that began in one frame and ended in the next.
class PointerBridge {
 public:
  // The pointer's pixel position, origin at the bottom left.
  void Move(Input& input, Vector2 position);
  void Press(Input& input);
  void Release(Input& input);
  // Once a frame, before the frame's input is latched: this frame's touch.
  void Feed(Input& input);

  bool held() const { return held_; }

 private:
  Vector2 position_;
  Vector2 fedPosition_;
  bool held_ = false;
  bool touching_ = false;  // the last frame fed had the finger on the screen
  int presses_ = 0;        // since the last feed
  int releases_ = 0;
};

}  // namespace engine
