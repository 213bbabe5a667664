#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/WeakTransform.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerTarget.h"

namespace engine {

class JoystickData;

// An on-screen stick. Put it on a UI object with a raycast-target graphic:
// the UI routes presses on it here (and hides them from the game). While
// held, the finger's offset from the centre, divided by `range` and capped at
// length 1, goes to `joystickData`; a release, or the joystick going away,
// writes the stick back to zero.
//
// The centre is the joystick's own position, or with `floating` the point
// where the press began. The optional `handle` (a child) is moved to show
// the stick, and kept whole on the joystick's own rectangle when both have one.
class VirtualJoystick : public Component, public PointerTarget {
 public:
  std::shared_ptr<JoystickData> joystickData;
  WeakTransform handle;
  float range = 100.f;    // canvas units from the centre to a full push (pixels on an unscaled canvas)
  float deadZone = 0.f;   // a stick shorter than this (as a fraction) reads as zero
  bool floating = false;

  Vector2 stick() const { return stick_; }
  bool held() const { return held_; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDisable() override;

 private:
  void Follow(Vector2 pointer);
  void Publish(Vector2 stick, bool held);
  float PixelRange() const;

  Vector2 centre_;
  Vector2 stick_;
  bool held_ = false;
};

}  // namespace engine
