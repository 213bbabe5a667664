/*
 * Runs the lost level's end: entering the state opens the end-game window with a retry callback,
 * the callback hands the current level to GameController, and leaving the state closes the window
 * if it is still open.
 */
#include "flow/game/LoseStateBehaviour.h"

#include "flow/game/GameController.h"
#include "flow/game/GameLevelInfo.h"
#include "flow/windows/GameWindowDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/fsm/StateMachine.h"
#include "platform/packages/levels/LevelLoading.h"
#include "platform/packages/windows/GameUI.h"
#include "platform/packages/windows/Window.h"
#include "platform/packages/windows/WindowManager.h"

void LoseStateBehaviour::OnEnterState(engine::State& parentState) {
  StateBehaviour::OnEnterState(parentState);
  engine::World& world = stateMachine()->world();
  world.service<engine::WindowManager>().SetBackKeyEnabled(false);
  const auto level = std::dynamic_pointer_cast<GameLevelInfo>(world.service<engine::LevelLoading>().currentLevel());
  engine::GameUI::SetNodeShown(world, "WalletLayer", false);
  // The level is null when the current one is absent or no GameLevelInfo; the window is requested
  // all the same.
  m_endGameWindow = GameWindowDirectory::OpenEndGameWindow(world, false, level.get(), RetryCallback(world));
}

std::function<void()> LoseStateBehaviour::RetryCallback(engine::World& world) {
  return [alive = std::weak_ptr<char>(m_alive), world = &world] {
    if (alive.expired()) return;
    // Looked up when the callback runs, so the level retried is the one current then, not at the
    // window's opening.
    auto current = world->service<engine::LevelLoading>().currentLevel();
    if (!current) return;
    if (GameController* controller = GameController::Instance(*world)) {
      controller->ChangeLevel(std::move(current));
    } else {
      engine::Log::Warning("LoseStateBehaviour: no GameController; the level is not reloaded");
    }
  };
}

void LoseStateBehaviour::OnExitState(engine::State& parentState) {
  StateBehaviour::OnExitState(parentState);
  engine::GameUI::SetNodeShown(stateMachine()->world(), "WalletLayer", true);
  // ChangeLevel closes all windows before it asks for the idle state, so on that path the window
  // may already be shut.
  if (engine::Window* window = m_endGameWindow.get(); window && window->isOpen()) {
    window->Close(engine::WindowCloseMode::NotUserControlled, false);
  }
}
