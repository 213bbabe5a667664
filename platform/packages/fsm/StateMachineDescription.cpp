/*
 * Stores the states of a machine and the moves allowed between them, and answers the machine's
 * questions about both. The states are held by unique_ptr, so the raw pointers in transitions_,
 * startingState_, defaultState_ and a running machine stay valid when states_ grows. Requests are
 * passed on to runningMachine_, which the machine sets in its Start and clears in its Stop.
 */
#include "platform/packages/fsm/StateMachineDescription.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/packages/fsm/StateMachine.h"

namespace engine {

// The body runs before the members are destroyed, so Stop can still walk the states and clear
// their behaviours' pointers.
StateMachineDescription::~StateMachineDescription() {
  // A machine outliving its description would read freed states.
  if (runningMachine_) runningMachine_->Stop();
}

State& StateMachineDescription::AddState(std::string name) {
  states_.push_back(std::make_unique<State>(*this, std::move(name)));
  return *states_.back();
}

State* StateMachineDescription::FindState(std::string_view name) const {
  for (const auto& state : states_)
    if (state->name() == name) return state.get();
  return nullptr;
}

bool StateMachineDescription::Contains(const State* state) const {
  // Compares addresses without reading the state, so a state of another description is turned down
  // even when it has the same name.
  return state && std::any_of(states_.begin(), states_.end(),
                              [state](const std::unique_ptr<State>& own) { return own.get() == state; });
}

std::string StateMachineDescription::label() const {
  return "state machine '" + (name.empty() ? std::string("(unnamed)") : name) + "'";
}

void StateMachineDescription::AddTransition(State& from, State& to) {
  if (!Contains(&from) || !Contains(&to)) {
    Log::Error(label() + ": transition " + from.name() + " -> " + to.name() +
               " names a state of another machine; not added");
    return;
  }
  if (!HasTransition(&from, &to)) transitions_.emplace_back(&from, &to);
}

bool StateMachineDescription::HasTransition(const State* from, const State* to) const {
  // The pair is ordered: declaring A to B does not allow B to A.
  return std::find(transitions_.begin(), transitions_.end(), std::make_pair(from, to)) != transitions_.end();
}

bool StateMachineDescription::Allows(const State* from, const State* to) const {
  if (!Contains(to)) return false;
  // The default state may be entered from itself, which runs its exit and enter hooks again. With
  // a null `from`, it is the only state that passes.
  return to == defaultState_ || HasTransition(from, to);
}

void StateMachineDescription::SetStartingState(State* state) {
  // Null is accepted and clears the starting state; the machine's Start then falls back to the
  // default state.
  if (state && !Contains(state)) {
    Log::Error(label() + ": starting state '" + state->name() + "' belongs to another machine; not set");
    return;
  }
  startingState_ = state;
}

void StateMachineDescription::SetDefaultState(State* state) {
  if (state && !Contains(state)) {
    Log::Error(label() + ": default state '" + state->name() + "' belongs to another machine; not set");
    return;
  }
  defaultState_ = state;
}

void StateMachineDescription::RequestTransition(State* state) {
  if (!runningMachine_) {
    Log::Warning(label() + " is not running; transition to " +
                 (state ? "'" + state->name() + "'" : std::string("a missing state")) + " ignored");
    return;
  }
  runningMachine_->RequestTransition(state);
}

void StateMachineDescription::RequestTransition(std::string_view stateName) {
  if (!runningMachine_) {
    Log::Warning(label() + " is not running; transition to '" + std::string(stateName) + "' ignored");
    return;
  }
  runningMachine_->RequestTransition(stateName);
}

}  // namespace engine
