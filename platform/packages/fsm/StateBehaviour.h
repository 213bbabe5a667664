#pragma once

namespace engine {

class State;
class StateMachine;

// Data placed in a state's list of behaviours. The running machine that
// enters the state hands itself over before the enter hook, so a behaviour
// can request transitions later (from a window's closed handler, say).
// Overrides call the base hooks first.
class StateBehaviour {
 public:
  StateBehaviour() = default;
  StateBehaviour(const StateBehaviour&) = delete;
  StateBehaviour& operator=(const StateBehaviour&) = delete;
  virtual ~StateBehaviour() = default;

  virtual void OnEnterState(State& parent);
  virtual void OnExitState(State& parent);

  // The machine that last entered this behaviour's state; null once that
  // machine has stopped.
  StateMachine* stateMachine() const { return stateMachine_; }

 private:
  friend class StateMachine;
  StateMachine* stateMachine_ = nullptr;
};

}  // namespace engine
