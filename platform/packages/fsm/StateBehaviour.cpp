/*
 * Gives both hooks empty bodies, so a behaviour overrides just what it needs.
 */
#include "platform/packages/fsm/StateBehaviour.h"

namespace engine {

void StateBehaviour::OnEnterState(State&) {}
void StateBehaviour::OnExitState(State&) {}

}  // namespace engine
