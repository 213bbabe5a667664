/*
 * Ties a state machine to the lifetime of a scene component. StartMachine builds the machine when
 * it is first needed, and StopMachine stops it but keeps the object, so a later start reuses it
 * unless the description has changed.
 */
#include "platform/packages/fsm/StateMachineManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/fsm/StateMachine.h"
#include "platform/packages/fsm/StateMachineDescription.h"

namespace engine {

// Defined here, where StateMachine is a complete type, as the unique_ptr member needs for
// deletion.
StateMachineManager::StateMachineManager() = default;
StateMachineManager::~StateMachineManager() = default;

void StateMachineManager::Start() { StartMachine(); }

void StateMachineManager::OnDestroy() { StopMachine(); }

bool StateMachineManager::StartMachine() {
  // A description changed while the machine runs takes effect only at the first start after a
  // stop.
  if (machine_ && machine_->running()) return true;
  if (!description) {
    Log::Error("StateMachineManager on '" + name() + "' has no description; no machine runs");
    return false;
  }
  if (!machine_ || running_ != description) {
    if (machine_) Log::Info("StateMachineManager on '" + name() + "': description changed; the new one starts afresh");
    // The old machine goes first: it holds a reference to the description, and replacing running_
    // may release that description's last owner.
    machine_.reset();
    running_ = description;
    machine_ = std::make_unique<StateMachine>(world(), *running_);
  }
  return machine_->Start();
}

void StateMachineManager::StopMachine() {
  if (machine_) machine_->Stop();
}

StateMachine* StateMachineManager::machine() const {
  return machine_ && machine_->running() ? machine_.get() : nullptr;
}

State* StateMachineManager::currentState() const {
  StateMachine* running = machine();
  return running ? running->currentState() : nullptr;
}

}  // namespace engine
