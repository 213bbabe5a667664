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
//
// A screen can turn or change size between two frames: a touch given with
// the surface it was made on keeps its place on that surface, and the frame
// reads it in its own pixels, not in those of the size the last frame had.
class TouchBridge {
 public:
  // Where a touch was made: `position` in the surface's own units (a page's
  // CSS pixels), origin top-left, on a surface `surface` large when it was made.
  struct Place {
    Place() = default;
    Place(Vector2 at, Vector2 size) : position(at), surface(size) {}
    Vector2 position;
    Vector2 surface;
    bool operator==(const Place&) const = default;
  };

  // `id` is the device's own name for the finger, unique while it is down.
  void Begin(Input& input, long id, Place place);
  void Move(Input& input, long id, Place place);
  void End(Input& input, long id, Place place);
  // Positions in the frame's pixels, origin bottom-left, for a screen that never changes size.
  void Begin(Input& input, long id, Vector2 position) { Begin(input, id, Place{position, {}}); }
  void Move(Input& input, long id, Vector2 position) { Move(input, id, Place{position, {}}); }
  void End(Input& input, long id, Vector2 position) { End(input, id, Place{position, {}}); }
  void Cancel(Input& input, long id);
  // Every finger lets go: the page or window lost focus mid-touch.
  void CancelAll(Input& input);
  // Once a frame, before the frame's input is latched; `pixels`, the frame's
  // screen, places the touches given with their surface.
  void Feed(Input& input, Vector2 pixels = {});

  int fingersDown() const;

 private:
  struct Finger {
    long id = 0;
    int fingerId = 0;
    Place place;
    bool fed = false;   // a frame has seen it begin
    bool moved = false;  // since the last feed
    bool down = true;
    bool canceled = false;
  };

  Finger* Find(long id);
  int FreeFingerId() const;
  void Lift(Input& input, Finger& finger, bool canceled);
  void PointTo(const Place& place);
  static Vector2 InPixels(const Place& place, Vector2 pixels);

  std::vector<Finger> fingers_;
  long primary_ = 0;
  bool hasPrimary_ = false;
  // Pointer 0 follows the first finger; it is placed when the frame's size is known.
  Place pointer_;
  bool pointerMoved_ = false;
  bool fedAny_ = false;  // the last feed had touches, so an empty set must be said
};

}  // namespace engine
