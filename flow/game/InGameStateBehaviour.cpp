/*
 * Shows the gameplay layer after the base enter hook has run and hides it after the base exit
 * hook, reaching the world through the state machine.
 */
#include "flow/game/InGameStateBehaviour.h"

#include "platform/packages/fsm/StateMachine.h"
#include "platform/packages/windows/GameUI.h"

void InGameStateBehaviour::OnEnterState(engine::State& parentState) {
  StateBehaviour::OnEnterState(parentState);
  engine::GameUI::SetNodeShown(stateMachine()->world(), "GameplayLayer", true);
}

void InGameStateBehaviour::OnExitState(engine::State& parentState) {
  StateBehaviour::OnExitState(parentState);
  engine::GameUI::SetNodeShown(stateMachine()->world(), "GameplayLayer", false);
}
