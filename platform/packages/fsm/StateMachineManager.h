#pragma once
#include <memory>

#include "platform/core/Component.h"

namespace engine {

class State;
class StateMachine;
class StateMachineDescription;

// Runs a description's machine in a scene. The machine starts on the
// manager's first frame, once the scene's listeners are listening, or
// earlier through StartMachine; it stops when the manager goes (without
// exit hooks). A description runs at most one machine at a time.
class StateMachineManager : public Component {
 public:
  std::shared_ptr<StateMachineDescription> description;

  StateMachineManager();
  ~StateMachineManager() override;

  void Start() override;
  void OnDestroy() override;

  // False when there is no description or another machine runs it (logged).
  bool StartMachine();
  void StopMachine();

  // The machine while it runs, else null.
  StateMachine* machine() const;
  State* currentState() const;

 private:
  // The description the machine was started with, kept alive with it.
  std::shared_ptr<StateMachineDescription> running_;
  std::unique_ptr<StateMachine> machine_;
};

}  // namespace engine
