#pragma once
#include "platform/packages/databank/DataValue.h"
#include "platform/packages/databank/JoystickInput.h"

namespace engine {

// An observable joystick input, written by a VirtualJoystick.
class JoystickData : public DataValue<JoystickInput> {
 public:
  Vector2 stick() const { return value().stick; }
};

}  // namespace engine
