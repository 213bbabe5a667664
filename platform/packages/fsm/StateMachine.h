#pragma once
#include <deque>
#include <string_view>

namespace engine {

class State;
class StateMachineDescription;
class World;

// A running machine over a description. A transition runs the old state's
// exit hooks (its behaviours in order, then its exited events and the
// listeners watching it), then the new state's enter hooks the same way. A
// request made while a transition is under way is performed after it, in
// the order such requests came; each is checked against the state current
// by then.
class StateMachine {
 public:
  StateMachine(World& world, StateMachineDescription& description);
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;
  ~StateMachine();

  // Enters the starting state (the default state when there is none). False,
  // with a logged reason, when another machine already runs the description.
  bool Start();
  // Leaves the current state without running its exit hooks (the machine's
  // owner is going away); requests after this are ignored.
  void Stop();
  bool running() const { return running_; }

  State* currentState() const { return current_; }
  bool transitioning() const { return transitioning_; }
  StateMachineDescription& description() const { return description_; }
  // The world the machine runs in, for behaviours that reach its services.
  World& world() const { return world_; }

  // Performed when the description declares a transition from the current
  // state to `state`, or when `state` is the default state; otherwise
  // logged, and the state stays. A missing state is logged and ignored.
  void RequestTransition(State* state);
  void RequestTransition(std::string_view stateName);

  // A chain of requests longer than this, each made by the hooks of the
  // one before, is taken for a loop and cut off.
  static constexpr int kMaxChainedTransitions = 64;

 private:
  void Drain();
  void Perform(State* to);
  void Enter(State& state);
  void Exit(State& state);
  void ForgetBehaviours();

  World& world_;
  StateMachineDescription& description_;
  State* current_ = nullptr;
  std::deque<State*> pending_;
  bool running_ = false;
  bool transitioning_ = false;
};

}  // namespace engine
