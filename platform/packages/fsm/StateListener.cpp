/*
 * Adds a listener to its world's registry when enabled and takes it out again when disabled.
 */
#include "platform/packages/fsm/StateListener.h"

#include "platform/core/World.h"
#include "platform/packages/fsm/StateListenerRegistry.h"

namespace engine {

void StateListener::OnEnable() { world().service<StateListenerRegistry>().Add(*this); }

void StateListener::OnDisable() { world().service<StateListenerRegistry>().Remove(*this); }

}  // namespace engine
