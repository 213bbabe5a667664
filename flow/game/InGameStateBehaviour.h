#pragma once
#include "platform/packages/fsm/StateBehaviour.h"

// Play: the "GameplayLayer" is shown while it lasts.
class InGameStateBehaviour : public engine::StateBehaviour {
 public:
  void OnEnterState(engine::State& parentState) override;
  void OnExitState(engine::State& parentState) override;
};
