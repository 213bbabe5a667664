#pragma once
#include "platform/math/Vector2.h"

namespace engine {

// What a virtual joystick reports: the stick's offset from its centre as a
// fraction of its range (length at most 1), and whether a finger holds it.
struct JoystickInput {
  Vector2 stick;
  bool held = false;
};

}  // namespace engine
