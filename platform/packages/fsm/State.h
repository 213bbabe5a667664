#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/events/BoundEvent.h"
#include "platform/packages/fsm/StateBehaviour.h"

namespace engine {

class StateMachineDescription;

// One state of a description: its name, the behaviours whose hooks run when
// it is entered and left, and the events bound to those moments. States are
// owned by their description, so a pointer to one lives as long as it does.
class State {
 public:
  State(StateMachineDescription& description, std::string name);
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  const std::string& name() const { return name_; }
  StateMachineDescription& description() const { return *description_; }

  template <class T, class... Args>
  T& AddBehaviour(Args&&... args) {
    static_assert(std::is_base_of_v<StateBehaviour, T>, "state behaviours derive from engine::StateBehaviour");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& made = *owned;
    behaviours_.push_back(std::move(owned));
    return made;
  }
  const std::vector<std::unique_ptr<StateBehaviour>>& behaviours() const { return behaviours_; }

  // Raised after the state's behaviours have run their enter (exit) hooks.
  BoundEvent<> onEntered;
  BoundEvent<> onExited;

 private:
  StateMachineDescription* description_;
  std::string name_;
  std::vector<std::unique_ptr<StateBehaviour>> behaviours_;
};

}  // namespace engine
