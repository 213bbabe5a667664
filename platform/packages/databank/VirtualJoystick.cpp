#include "platform/packages/databank/VirtualJoystick.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/packages/databank/JoystickData.h"

namespace engine {

void VirtualJoystick::OnPointerDown(const PointerEvent& event) {
  const Vector3 own = transform().position();
  centre_ = floating ? event.pressPosition : Vector2{own.x, own.y};
  Follow(event.position);
}

void VirtualJoystick::OnPointerDrag(const PointerEvent& event) {
  if (held_) Follow(event.position);
}

void VirtualJoystick::OnPointerUp(const PointerEvent&) { Publish({}, false); }

void VirtualJoystick::OnDisable() {
  if (held_ || stick_ != Vector2{}) Publish({}, false);
}

void VirtualJoystick::Follow(Vector2 pointer) {
  Vector2 stick = range > 0.f ? (pointer - centre_) / range : Vector2{};
  const float length = stick.magnitude();
  if (length > 1.f) stick = stick / length;
  if (length < deadZone) stick = {};
  Publish(stick, true);
}

void VirtualJoystick::Publish(Vector2 stick, bool held) {
  stick_ = stick;
  held_ = held;
  if (Transform* knob = handle.get()) {
    // Back home on release; under the finger's centre while held.
    const Vector3 own = transform().position();
    const Vector2 offset = held ? centre_ - Vector2{own.x, own.y} + stick * range : Vector2{};
    knob->SetLocalPosition({offset.x, offset.y, 0.f});
  }
  if (joystickData) joystickData->SetValue(JoystickInput{stick, held});
}

}  // namespace engine
