#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/input/Key.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

namespace engine {

// Everything one frame of input holds, so a replay can store and feed it.
struct InputFrame {
  Vector2 pointerPosition;
  bool pointerHeld = false;
  int pointerPresses = 0;
  int pointerReleases = 0;
  std::vector<Touch> touches;
  std::vector<Key> keysPressed;
  std::vector<Key> keysReleased;
};

// Exact, to the bit of every position: a replay either matches or it does not.
bool operator==(const InputFrame& a, const InputFrame& b);

// Compact: members at their defaults are left out.
nlohmann::json ToJson(const InputFrame& frame);
// Throws std::invalid_argument, naming the member, on a malformed frame.
InputFrame InputFrameFromJson(const nlohmann::json& json);

}  // namespace engine
