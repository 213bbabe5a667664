/*
 * Gathers touch events into a list of fingers and, once a frame, turns that list into touches with
 * phases. Events update a finger's record and the pointer's pending place, while the pointer's
 * press and release go to Input at once. Feed converts places to pixels, picks each phase and
 * drops the fingers whose end it has reported, so a lifted finger stays listed until then.
 */
#include "platform/input/TouchBridge.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace engine {

TouchBridge::Finger* TouchBridge::Find(long id) {
  for (Finger& f : fingers_) {
    // Lifted fingers are skipped, so a device id reused before the next Feed gets an entry of its
    // own.
    if (f.id == id && f.down) return &f;
  }
  return nullptr;
}

int TouchBridge::FreeFingerId() const {
  for (int candidate = 0;; ++candidate) {
    // Lifted fingers still in the list keep their ids taken. With 0 and 2 in the list, the answer
    // is 1.
    const bool taken = std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.fingerId == candidate; });
    if (!taken) return candidate;
  }
}

int TouchBridge::fingersDown() const {
  return static_cast<int>(std::count_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.down; }));
}

Vector2 TouchBridge::InPixels(const Place& place, Vector2 pixels) {
  // A place without a surface is already in the frame's pixels. The negated test also sends NaN
  // sizes this way.
  if (!(place.surface.x > 0.f && place.surface.y > 0.f)) return place.position;
  // Scales to the frame and flips y: (100, 50) on a 200 x 400 surface, in a 400 x 800 frame,
  // becomes (200, 700).
  return {place.position.x / place.surface.x * pixels.x, pixels.y - place.position.y / place.surface.y * pixels.y};
}

void TouchBridge::PointTo(const Place& place) {
  pointer_ = place;
  pointerMoved_ = true;
}

void TouchBridge::Begin(Input& input, long id, Place place) {
  input.SetTouchSupported(true);
  if (Find(id)) {
    // A device that repeats a start for a finger it never ended: a move.
    Move(input, id, place);
    return;
  }
  Finger finger;
  finger.id = id;
  finger.fingerId = FreeFingerId();
  finger.place = place;
  fingers_.push_back(finger);
  // The new finger is already listed, so a count of 1 means it is alone. If the primary lifts
  // while another finger stays down, the pointer is not handed over; it waits for a touch that
  // begins with no other down.
  if (!hasPrimary_ && fingersDown() == 1) {
    hasPrimary_ = true;
    primary_ = id;
    PointTo(place);
    input.PressPointer();
  }
}

void TouchBridge::Move(Input&, long id, Place place) {
  Finger* finger = Find(id);
  if (!finger) return;
  if (!(finger->place == place)) finger->moved = true;
  finger->place = place;
  if (hasPrimary_ && primary_ == id) PointTo(place);
}

void TouchBridge::Lift(Input& input, Finger& finger, bool canceled) {
  finger.down = false;
  finger.canceled = canceled;
  if (hasPrimary_ && primary_ == finger.id) {
    PointTo(finger.place);
    input.ReleasePointer();
    hasPrimary_ = false;
  }
}

void TouchBridge::End(Input& input, long id, Place place) {
  Finger* finger = Find(id);
  if (!finger) return;
  if (!(finger->place == place)) finger->moved = true;
  finger->place = place;
  Lift(input, *finger, false);
}

void TouchBridge::Cancel(Input& input, long id) {
  if (Finger* finger = Find(id)) Lift(input, *finger, true);
}

void TouchBridge::CancelAll(Input& input) {
  for (Finger& f : fingers_) {
    if (f.down) Lift(input, f, true);
  }
}

void TouchBridge::Feed(Input& input, Vector2 pixels) {
  if (pointerMoved_) input.MovePointer(InPixels(pointer_, pixels));
  pointerMoved_ = false;
  if (fingers_.empty()) {
    // One empty set follows the last touches; after that Input is left alone until a finger comes.
    if (fedAny_) input.SetTouches({});
    fedAny_ = false;
    return;
  }
  std::vector<Touch> touches;
  touches.reserve(fingers_.size());
  for (Finger& f : fingers_) {
    TouchPhase phase = TouchPhase::Stationary;
    // The order of the tests ranks the phases: Began beats an end or a move in the same frame, and
    // an end beats a move.
    if (!f.fed) phase = TouchPhase::Began;
    else if (!f.down) phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    else if (f.moved) phase = TouchPhase::Moved;
    touches.push_back(Touch{f.fingerId, InPixels(f.place, pixels), {}, phase});
    f.fed = true;
    f.moved = false;
  }
  // A finger seen ending goes; one that began and ended unseen ends next frame.
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                [&](const Finger& f) {
                                  // Ids in the list are distinct, so the match is the finger's own
                                  // touch.
                                  return !f.down && std::any_of(touches.begin(), touches.end(), [&](const Touch& t) {
                                           return t.fingerId == f.fingerId && t.phase != TouchPhase::Began;
                                         });
                                }),
                 fingers_.end());
  input.SetTouches(std::move(touches));
  fedAny_ = true;
}

}  // namespace engine
