/*
 * Turns presses and drags into a stick vector. A press fixes the centre, Follow measures the
 * pointer from it, and Publish stores the result, moves the handle and notifies the data asset.
 * Release and disabling publish a zero stick through the same path.
 */
#include "platform/packages/databank/VirtualJoystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/packages/databank/JoystickData.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void VirtualJoystick::OnPointerDown(const PointerEvent& event) {
  const Vector3 own = transform().position();
  centre_ = floating ? event.pressPosition : Vector2{own.x, own.y};
  Follow(event.position);
}

void VirtualJoystick::OnPointerDrag(const PointerEvent& event) {
  // After a disable in mid-press, later drags are ignored until a new press sets the centre.
  if (held_) Follow(event.position);
}

void VirtualJoystick::OnPointerUp(const PointerEvent&) { Publish({}, false); }

void VirtualJoystick::OnDisable() {
  // An idle joystick has nothing to clear, so disabling it does not notify observers.
  if (held_ || stick_ != Vector2{}) Publish({}, false);
}

// A range of 100 at scale 2 is 200 pixels; fabs keeps a mirrored joystick's range positive.
float VirtualJoystick::PixelRange() const { return range * std::fabs(transform().lossyScale().x); }

void VirtualJoystick::Follow(Vector2 pointer) {
  const float reach = PixelRange();
  // With a reach of 100, a pointer 150 to the right gives 1.5, capped to 1 below. A zero reach
  // reads as a centred stick, still held.
  Vector2 stick = reach > 0.f ? (pointer - centre_) / reach : Vector2{};
  const float length = stick.magnitude();
  if (length > 1.f) stick = stick / length;
  if (length < deadZone) stick = {};
  Publish(stick, true);
}

void VirtualJoystick::Publish(Vector2 stick, bool held) {
  stick_ = stick;
  held_ = held;
  if (Transform* knob = handle.get()) {
    // Back home on release; under the finger's centre while held, but never off the pad.
    const Vector3 own = transform().position();
    const float scale = std::fabs(transform().lossyScale().x);
    // Pixels are divided by the scale because the handle's position is local.
    Vector2 offset = held && scale > 0.f ? (centre_ - Vector2{own.x, own.y} + stick * PixelRange()) / scale : Vector2{};
    const auto* pad = gameObject().GetComponent<RectTransform>();
    const auto* knobRect = knob->gameObject().GetComponent<RectTransform>();
    if (pad && knobRect) {
      // A pad 200 wide and a knob 80 wide leave 60 each way.
      const Vector2 room = (pad->rect().size() - knobRect->rect().size()) * 0.5f;
      const float reach = std::max(0.f, std::min(room.x, room.y));
      if (offset.magnitude() > reach) offset = offset.normalized() * reach;
    }
    knob->SetLocalPosition({offset.x, offset.y, 0.f});
  }
  if (joystickData) joystickData->SetValue(JoystickInput{stick, held});
}

}  // namespace engine
