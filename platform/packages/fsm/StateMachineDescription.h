#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/packages/fsm/State.h"
#include "platform/scene/DataAsset.h"

namespace engine {

class StateMachine;

// A state machine as the designer describes it: its states, the manual
// transitions between them, a starting state and a default state. A
// transition into the default state is accepted from anywhere.
class StateMachineDescription : public DataAsset {
 public:
  StateMachineDescription() = default;
  ~StateMachineDescription() override;

  // A second state with a name already taken is still made; FindState finds the first.
  State& AddState(std::string name);
  State* FindState(std::string_view name) const;
  bool Contains(const State* state) const;
  const std::vector<std::unique_ptr<State>>& states() const { return states_; }

  // Both states must belong to this description (logged and ignored otherwise).
  void AddTransition(State& from, State& to);
  bool HasTransition(const State* from, const State* to) const;
  // Whether a machine in `from` may go to `to`: a declared transition, or `to` is the default state.
  bool Allows(const State* from, const State* to) const;

  State* startingState() const { return startingState_; }
  void SetStartingState(State* state);
  State* defaultState() const { return defaultState_; }
  void SetDefaultState(State* state);

  // Forwarded to the running machine; with none running, nothing happens
  // (and a warning says so).
  void RequestTransition(State* state);
  void RequestTransition(std::string_view stateName);

  StateMachine* runningMachine() const { return runningMachine_; }
  // "state machine 'name'", for log lines.
  std::string label() const;

 private:
  friend class StateMachine;

  std::vector<std::unique_ptr<State>> states_;
  std::vector<std::pair<const State*, const State*>> transitions_;
  State* startingState_ = nullptr;
  State* defaultState_ = nullptr;
  StateMachine* runningMachine_ = nullptr;
};

}  // namespace engine
