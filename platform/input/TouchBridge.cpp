#include "platform/input/TouchBridge.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace engine {

TouchBridge::Finger* TouchBridge::Find(long id) {
  for (Finger& f : fingers_) {
    if (f.id == id && f.down) return &f;
  }
  return nullptr;
}

int TouchBridge::FreeFingerId() const {
  for (int candidate = 0;; ++candidate) {
    const bool taken = std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.fingerId == candidate; });
    if (!taken) return candidate;
  }
}

int TouchBridge::fingersDown() const {
  return static_cast<int>(std::count_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.down; }));
}

void TouchBridge::Begin(Input& input, long id, Vector2 position) {
  input.SetTouchSupported(true);
  if (Find(id)) {
    // A device that repeats a start for a finger it never ended: a move.
    Move(input, id, position);
    return;
  }
  Finger finger;
  finger.id = id;
  finger.fingerId = FreeFingerId();
  finger.position = position;
  fingers_.push_back(finger);
  if (!hasPrimary_ && fingersDown() == 1) {
    hasPrimary_ = true;
    primary_ = id;
    input.MovePointer(position);
    input.PressPointer();
  }
}

void TouchBridge::Move(Input& input, long id, Vector2 position) {
  Finger* finger = Find(id);
  if (!finger) return;
  if (!(finger->position == position)) finger->moved = true;
  finger->position = position;
  if (hasPrimary_ && primary_ == id) input.MovePointer(position);
}

void TouchBridge::Lift(Input& input, Finger& finger, bool canceled) {
  finger.down = false;
  finger.canceled = canceled;
  if (hasPrimary_ && primary_ == finger.id) {
    input.MovePointer(finger.position);
    input.ReleasePointer();
    hasPrimary_ = false;
  }
}

void TouchBridge::End(Input& input, long id, Vector2 position) {
  Finger* finger = Find(id);
  if (!finger) return;
  if (!(finger->position == position)) finger->moved = true;
  finger->position = position;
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

void TouchBridge::Feed(Input& input) {
  if (fingers_.empty()) {
    if (fedAny_) input.SetTouches({});
    fedAny_ = false;
    return;
  }
  std::vector<Touch> touches;
  touches.reserve(fingers_.size());
  for (Finger& f : fingers_) {
    TouchPhase phase = TouchPhase::Stationary;
    if (!f.fed) phase = TouchPhase::Began;
    else if (!f.down) phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    else if (f.moved) phase = TouchPhase::Moved;
    touches.push_back(Touch{f.fingerId, f.position, {}, phase});
    f.fed = true;
    f.moved = false;
  }
  // A finger seen ending goes; one that began and ended unseen ends next frame.
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                [&](const Finger& f) {
                                  return !f.down && std::any_of(touches.begin(), touches.end(), [&](const Touch& t) {
                                           return t.fingerId == f.fingerId && t.phase != TouchPhase::Began;
                                         });
                                }),
                 fingers_.end());
  input.SetTouches(std::move(touches));
  fedAny_ = true;
}

}  // namespace engine
