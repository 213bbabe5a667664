/*
 * Ties a state to its description, kept by address, not copied.
 */
#include "platform/packages/fsm/State.h"

namespace engine {

State::State(StateMachineDescription& description, std::string name)
    : description_(&description), name_(std::move(name)) {}

}  // namespace engine
