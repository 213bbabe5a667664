#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/System.h"

namespace engine {

class State;
class StateListener;

// The enabled state listeners of a world, in the order they were enabled;
// the running machines tell it when they enter and leave states.
class StateListenerRegistry : public System {
 public:
  using System::System;

  void Add(StateListener& listener);
  void Remove(StateListener& listener);
  void NotifyEntered(const State& state);
  void NotifyExited(const State& state);
  std::size_t listenerCount() const { return listeners_.size(); }

 private:
  template <class Pick>
  void Notify(const State& state, Pick pick);

  std::vector<Ref<StateListener>> listeners_;
};

}  // namespace engine
