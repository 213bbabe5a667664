#pragma once
#include "platform/core/Component.h"
#include "platform/events/BoundEvent.h"

namespace engine {

class State;

// Watches one state while it is enabled and invokes what the designer bound
// to its entering and leaving. The state is read when the machine moves, so
// it may be set at any time.
class StateListener : public Component {
 public:
  State* state = nullptr;
  BoundEvent<> onStateEntered;
  BoundEvent<> onStateExited;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
