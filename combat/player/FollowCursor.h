#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

// Keeps its object at the pointer's screen position plus an offset, in
// pixels (a UI marker on an overlay canvas tracks the finger this way).
class FollowCursor : public engine::Component {
 public:
  engine::Vector3 offset;

  void Update() override;
};
