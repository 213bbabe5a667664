#pragma once
#include <vector>

#include "platform/math/Vector2.h"

namespace engine {

class Input;

// Turns a touch screen's events, which come whenever the device sends them,
// into the engine's frame-by-frame touches: a finger id the game can keep
// (the lowest free, as phones number them) and a phase each frame. The
// first finger down also drives pointer 0, so buttons and aiming work by
// touch as they do by mouse; other fingers are touches only.
//
// Nothing between two frames is lost: a touch that begins and ends before
// the next Feed reads Began in that frame and Ended in the one after.
class TouchBridge {
 public:
  // `id` is the device's own name for the finger, unique while it is down;
  // positions in pixels, origin bottom-left.
  void Begin(Input& input, long id, Vector2 position);
  void Move(Input& input, long id, Vector2 position);
  void End(Input& input, long id, Vector2 position);
  void Cancel(Input& input, long id);
  // Every finger lets go: the page or window lost focus mid-touch.
  void CancelAll(Input& input);
  // Once a frame, before the frame's input is latched.
  void Feed(Input& input);

  int fingersDown() const;

 private:
  struct Finger {
    long id = 0;
    int fingerId = 0;
    Vector2 position;
    bool fed = false;   // a frame has seen it begin
    bool moved = false;  // since the last feed
    bool down = true;
    bool canceled = false;
  };

  Finger* Find(long id);
  int FreeFingerId() const;
  void Lift(Input& input, Finger& finger, bool canceled);

  std::vector<Finger> fingers_;
  long primary_ = 0;
  bool hasPrimary_ = false;
  bool fedAny_ = false;  // the last feed had touches, so an empty set must be said
};

}  // namespace engine
