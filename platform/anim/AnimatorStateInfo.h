#pragma once
#include <string_view>

namespace engine {

// The state an Animator plays, as read at one moment. `name` points into the
// controller and stays valid while the controller does.
struct AnimatorStateInfo {
  std::string_view name;
  int shortNameHash = 0;
  float normalizedTime = 0.f;  // whole part: loops completed
  float length = 0.f;          // seconds of one pass at speed 1
  float speed = 1.f;           // the state's own speed
  bool loop = false;

  bool IsName(std::string_view stateName) const { return name == stateName; }
};

}  // namespace engine
