/*
 * Turns requests from buttons and end-of-level windows into level loads, state transitions and the
 * options window. The controller registered in Awake is the one Instance returns, and OnDestroy
 * takes it out again. Transitions go through m_stateMachineDescription, while
 * InitializeBeforeLoadingEnds asks the running machine directly, because it needs the current
 * state. The options window pauses through PauseGameHelper, with the controller's address as the
 * pause source.
 */
#include "flow/game/GameController.h"

#include <typeinfo>

#include "flow/game/PauseGameHelper.h"
#include "flow/windows/GameWindowDirectory.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/fsm/StateMachine.h"
#include "platform/packages/fsm/StateMachineDescription.h"
#include "platform/packages/levels/LevelLoading.h"
#include "platform/packages/singleton/SingletonRegistry.h"
#include "platform/packages/windows/Window.h"
#include "platform/packages/windows/WindowManager.h"

namespace {

// Requests through the description, which forwards to its running machine.
void Request(const std::shared_ptr<engine::StateMachineDescription>& description, engine::State* state,
             const char* operation) {
  // An unset description is logged and skips the transition alone; ChangeLevel still goes on to
  // load the level.
  if (!description) {
    engine::Log::Error(std::string("GameController.") + operation + ": m_stateMachineDescription is not set");
    return;
  }
  description->RequestTransition(state);
}

}  // namespace

GameController* GameController::Instance(engine::World& world) {
  return static_cast<GameController*>(world.service<engine::SingletonRegistry>().Find(typeid(GameController)));
}

void GameController::Awake() { world().service<engine::SingletonRegistry>().Register(typeid(GameController), *this); }

void GameController::OnDestroy() {
  world().service<engine::SingletonRegistry>().Unregister(typeid(GameController), *this);
}

void GameController::ChangeLevel(std::shared_ptr<engine::LevelDescription> levelToLoad) {
  // If closing a window runs a handler that requests a state, as the shop's does, that request
  // comes before the idle one below.
  world().service<engine::WindowManager>().CloseAllWindows();
  Request(m_stateMachineDescription, m_idleState, "ChangeLevel");
  world().service<engine::LevelLoading>().Load(std::move(levelToLoad));
}

void GameController::OpenShop(const std::string& /*source*/) { Request(m_stateMachineDescription, m_shopState, "OpenShop"); }

void GameController::OpenOptions(const std::string& /*source*/) {
  // The window's callbacks can outlive the controller, so they hold a Ref and check it before
  // writing the switch.
  const engine::Ref<GameController> self(this);
  engine::Window* window = GameWindowDirectory::OpenOptionsWindow(
      world(), m_dummySoundState, m_dummyMusicState,
      [self](bool on) {
        if (GameController* controller = self.get()) controller->m_dummySoundState = on;
      },
      [self](bool on) {
        if (GameController* controller = self.get()) controller->m_dummyMusicState = on;
      });
  // A window that did not open (its initialisation failed) would never close,
  // and the game would stay paused for good.
  if (!window || !window->isOpen()) return;
  // The pause source is this controller's identity; the handler never reads
  // the controller, so it is safe after the controller has gone.
  engine::World* game = &world();
  const void* source = this;
  window->closed.Subscribe(
      [game, source](engine::Window& closedWindow, engine::WindowCloseMode, bool) {
        closedWindow.closed.UnsubscribeOwner(source);
        PauseGameHelper::PauseGame(*game, false, source);
      },
      source);
  // Pauses once the close handler is in place. If another source already holds the pause, this
  // call changes nothing, and the handler's unpause later fails the source comparison, so the
  // other pause stays.
  PauseGameHelper::PauseGame(world(), true, this);
}

engine::Routine GameController::InitializeBeforeLoadingEnds(engine::LoadingProgress& /*loadingProgress*/,
                                                            engine::LoadingSettings& /*loadingSettings*/,
                                                            engine::LevelDescription& /*levelInfo*/) {
  engine::StateMachine* machine = m_stateMachineDescription ? m_stateMachineDescription->runningMachine() : nullptr;
  if (!machine) {
    engine::Log::Error("GameController: no state machine runs when the level is ready; the menu is not requested");
    co_return;
  }
  // Asks only when needed: a machine already in the menu gets no request to enter it again.
  if (machine->currentState() != m_menuState) machine->RequestTransition(m_menuState);
  co_return;
}

engine::GameObject* GameController::GetGameObject() { return &gameObject(); }
