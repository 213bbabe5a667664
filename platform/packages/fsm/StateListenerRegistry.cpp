/*
 * Keeps listeners in the order they were added and, when a state is entered or left, invokes the
 * matching event on those watching it. Both notifications share Notify and differ in the function
 * that picks the event.
 */
#include "platform/packages/fsm/StateListenerRegistry.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/packages/fsm/State.h"
#include "platform/packages/fsm/StateListener.h"

namespace engine {

void StateListenerRegistry::Add(StateListener& listener) {
  // A listener added twice keeps its first place and is called once.
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.emplace_back(&listener);
}

void StateListenerRegistry::Remove(StateListener& listener) {
  // Also sweeps out references whose listener is gone.
  std::erase_if(listeners_, [&](const Ref<StateListener>& held) { return !held || held.get() == &listener; });
}

template <class Pick>
void StateListenerRegistry::Notify(const State& state, Pick pick) {
  // Handlers may switch listeners on and off: walk a snapshot and skip the
  // ones that went away or stopped listening meanwhile.
  const std::vector<Ref<StateListener>> snapshot = listeners_;
  for (const Ref<StateListener>& held : snapshot) {
    StateListener* listener = held.get();
    // The watched state is compared by address at this moment, so a handler earlier in the walk
    // can still change it.
    if (!listener || listener->state != &state || !listener->isActiveAndEnabled()) continue;
    // Skips a listener removed during the walk; one added meanwhile is first called at the next
    // notification.
    if (std::find(listeners_.begin(), listeners_.end(), held) == listeners_.end()) continue;
    // One listener's exception is logged and the rest are still told.
    try {
      pick(*listener).Invoke();
    } catch (const std::exception& e) {
      Log::Error("state listener on '" + listener->name() + "' for state '" + state.name() + "' threw: " + e.what());
    } catch (...) {
      Log::Error("state listener on '" + listener->name() + "' for state '" + state.name() + "' threw");
    }
  }
}

void StateListenerRegistry::NotifyEntered(const State& state) {
  Notify(state, [](StateListener& l) -> BoundEvent<>& { return l.onStateEntered; });
}

void StateListenerRegistry::NotifyExited(const State& state) {
  Notify(state, [](StateListener& l) -> BoundEvent<>& { return l.onStateExited; });
}

}  // namespace engine
