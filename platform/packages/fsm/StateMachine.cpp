/*
 * Carries out transitions between the states of a description that it borrows. Requests go into
 * the pending_ queue; Drain takes them out in order, and Perform asks the description whether the
 * move is allowed, then runs Exit on the old state and Enter on the new one. While hooks run,
 * transitioning_ is set, so a request made by a hook waits in the queue instead of nesting. A hook
 * may also call Stop, which is why running_ is read again between hooks.
 */
#include "platform/packages/fsm/StateMachine.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/fsm/State.h"
#include "platform/packages/fsm/StateListenerRegistry.h"
#include "platform/packages/fsm/StateMachineDescription.h"

namespace engine {

namespace {

// A throwing hook is logged; the transition goes on with the next hook, so
// the machine never stays half-way between two states.
template <class Fn>
void Guarded(const StateMachineDescription& description, const State& state, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(description.label() + ": " + hook + " of state '" + state.name() + "' threw: " + e.what());
  } catch (...) {
    Log::Error(description.label() + ": " + hook + " of state '" + state.name() + "' threw");
  }
}

}  // namespace

StateMachine::StateMachine(World& world, StateMachineDescription& description)
    : world_(world), description_(description) {}

// Stopping here clears the pointers that the description and its behaviours hold to this machine;
// they would dangle otherwise.
StateMachine::~StateMachine() { Stop(); }

bool StateMachine::Start() {
  if (running_) return true;
  if (description_.runningMachine_ && description_.runningMachine_ != this) {
    Log::Warning(description_.label() + " is already running; a second machine was not started");
    return false;
  }
  // The description is claimed before the first hooks run, so a request they make through the
  // description already reaches this machine.
  description_.runningMachine_ = this;
  running_ = true;
  State* first = description_.startingState() ? description_.startingState() : description_.defaultState();
  if (!first) {
    Log::Error(description_.label() + " has neither a starting nor a default state; it runs without a state");
    // This still counts as started: the description stays claimed, and a default state set later
    // can be entered by request.
    return true;
  }
  // Requests from the first state's hooks only queue up while this is set; the Drain below
  // performs them once Enter has returned.
  transitioning_ = true;
  current_ = first;
  Enter(*first);
  transitioning_ = false;
  Drain();
  return true;
}

void StateMachine::Stop() {
  if (!running_) return;
  running_ = false;
  pending_.clear();
  current_ = nullptr;
  if (description_.runningMachine_ == this) description_.runningMachine_ = nullptr;
  ForgetBehaviours();
}

// Enter sets the back pointer and Exit leaves it in place, so the states visited earlier have to
// be cleared as well as the current one. Pointers to another machine are left alone.
void StateMachine::ForgetBehaviours() {
  for (const auto& state : description_.states())
    for (const auto& behaviour : state->behaviours())
      if (behaviour->stateMachine_ == this) behaviour->stateMachine_ = nullptr;
}

void StateMachine::RequestTransition(State* state) {
  if (!running_) {
    Log::Warning(description_.label() + " is not running; transition request ignored");
    return;
  }
  if (!description_.Contains(state)) {
    Log::Error(description_.label() + ": cannot transition to a missing state" +
               (state ? " ('" + state->name() + "' is not one of its states)" : std::string()));
    return;
  }
  pending_.push_back(state);
  // During a transition the request is left to the Drain loop further up the stack, or to the one
  // Start runs after Enter.
  if (!transitioning_) Drain();
}

void StateMachine::RequestTransition(std::string_view stateName) {
  State* state = description_.FindState(stateName);
  if (!state) {
    Log::Error(description_.label() + ": cannot transition to a missing state '" + std::string(stateName) + "'");
    return;
  }
  RequestTransition(state);
}

void StateMachine::Drain() {
  int performed = 0;
  while (running_ && !pending_.empty()) {
    // Refused requests count too. After 64 turns of this loop a 65th request is dropped with the
    // rest of the queue, and the machine keeps running in the state it has reached.
    if (performed == kMaxChainedTransitions) {
      Log::Error(description_.label() + ": " + std::to_string(kMaxChainedTransitions) +
                 " transitions in a row, each requested by the one before; " +
                 std::to_string(pending_.size()) + " further request(s) dropped");
      pending_.clear();
      return;
    }
    State* to = pending_.front();
    // Taken off the queue before Perform, whose hooks may add requests or empty the queue through
    // Stop.
    pending_.pop_front();
    Perform(to);
    ++performed;
  }
}

void StateMachine::Perform(State* to) {
  if (!description_.Allows(current_, to)) {
    Log::Error(description_.label() + ": no transition from '" + (current_ ? current_->name() : std::string("(none)")) +
               "' to '" + to->name() + "'; staying in '" + (current_ ? current_->name() : std::string("(none)")) +
               "'");
    return;
  }
  transitioning_ = true;
  if (current_) Exit(*current_);
  // An exit hook may have stopped the machine. Stop has then set current_ to null, and storing the
  // new state would undo that.
  if (running_) {
    current_ = to;
    Enter(*to);
  }
  transitioning_ = false;
}

void StateMachine::Enter(State& state) {
  for (const auto& behaviour : state.behaviours()) {
    if (!running_) return;
    // Set before the hook, so the pointer is already in place while OnEnterState runs.
    behaviour->stateMachine_ = this;
    Guarded(description_, state, "OnEnterState", [&] { behaviour->OnEnterState(state); });
  }
  if (!running_) return;
  Guarded(description_, state, "onEntered", [&] { state.onEntered.Invoke(); });
  if (!running_) return;
  world_.service<StateListenerRegistry>().NotifyEntered(state);
}

void StateMachine::Exit(State& state) {
  for (const auto& behaviour : state.behaviours()) {
    if (!running_) return;
    Guarded(description_, state, "OnExitState", [&] { behaviour->OnExitState(state); });
  }
  if (!running_) return;
  Guarded(description_, state, "onExited", [&] { state.onExited.Invoke(); });
  if (!running_) return;
  world_.service<StateListenerRegistry>().NotifyExited(state);
}

}  // namespace engine
