/*
 * Settles a won level: entry pays the reward, stores the level's position and opens the end-game
 * window, whose callback finds the following level and hands it to GameController.ChangeLevel.
 * Leaving the state shows the wallet again and closes the window if it is still open. Unset data
 * costs just its own step: without a reward or an index the window is requested all the same.
 */
#include "flow/game/WinStateBehaviour.h"

#include "flow/game/GameController.h"
#include "flow/game/GameLevelInfo.h"
#include "flow/windows/GameWindowDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/databank/IntData.h"
#include "platform/packages/fsm/StateMachine.h"
#include "platform/packages/levels/LevelCollection.h"
#include "platform/packages/levels/LevelLoading.h"
#include "platform/packages/windows/GameUI.h"
#include "platform/packages/windows/Window.h"
#include "platform/packages/windows/WindowManager.h"

void WinStateBehaviour::OnEnterState(engine::State& parentState) {
  StateBehaviour::OnEnterState(parentState);
  engine::World& world = stateMachine()->world();
  world.service<engine::WindowManager>().SetBackKeyEnabled(false);
  const auto level = std::dynamic_pointer_cast<GameLevelInfo>(world.service<engine::LevelLoading>().currentLevel());
  if (!level) {
    engine::Log::Warning("WinStateBehaviour: the current level is missing or not a GameLevelInfo; no reward");
  } else if (!m_moneyAmountScriptableData) {
    engine::Log::Error("WinStateBehaviour: m_moneyAmountScriptableData is not set; no reward");
  } else {
    // Paid on entry, not on the window's button, so each entry into the state pays once.
    m_moneyAmountScriptableData->Add(level->m_coinsReward);
  }
  // Without a collection the index is -1, so 0 is stored below; a level at index 2 stores 3.
  const int index = m_allLevels ? m_allLevels->IndexOf(level.get()) : -1;
  if (m_currentLevelScriptableData) {
    m_currentLevelScriptableData->SetValue(index + 1);
  } else {
    engine::Log::Error("WinStateBehaviour: m_currentLevelScriptableData is not set");
  }
  engine::GameUI::SetNodeShown(world, "WalletLayer", false);
  m_endGameWindow = GameWindowDirectory::OpenEndGameWindow(world, true, level.get(), NextLevelCallback(world));
}

std::function<void()> WinStateBehaviour::NextLevelCallback(engine::World& world) {
  return [alive = std::weak_ptr<char>(m_alive), this, world = &world] {
    // The expiry test stands first, because m_allLevels is a member and reading it after the
    // behaviour has gone would touch freed memory.
    if (alive.expired() || !m_allLevels) return;
    const auto& current = world->service<engine::LevelLoading>().currentLevel();
    if (!current) return;
    auto next = m_allLevels->NextLevel(current.get(), true);
    // A current level outside the collection has no successor, and the callback then does nothing.
    if (!next) return;
    if (GameController* controller = GameController::Instance(*world)) {
      controller->ChangeLevel(std::move(next));
    } else {
      engine::Log::Warning("WinStateBehaviour: no GameController; the next level is not loaded");
    }
  };
}

void WinStateBehaviour::OnExitState(engine::State& parentState) {
  StateBehaviour::OnExitState(parentState);
  engine::GameUI::SetNodeShown(stateMachine()->world(), "WalletLayer", true);
  if (engine::Window* window = m_endGameWindow.get(); window && window->isOpen()) {
    window->Close(engine::WindowCloseMode::NotUserControlled, false);
  }
}
