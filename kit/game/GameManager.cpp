/*
 * Turns game commands into transition requests to the state machine, and the machine's state hooks
 * into static events. A command raises no event itself: EndGame(true) only asks for WinScreenTG,
 * and OnGameEnd(true) comes from OnCompleteGameWin. LevelCreated bypasses the machine.
 */
#include "kit/game/GameManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/fsm/StateMachineDescription.h"
#include "platform/packages/fsm/StateMachineManager.h"

namespace ZIDIV {

void GameManager::Awake() {
  // A manager already being destroyed does not count as the holder, so a new one can take its
  // place.
  if (Instance && Instance != this && !Instance->destroying()) {
    world().Destroy(this);
    return;
  }
  Instance = this;
  world().DontDestroyOnLoad(&gameObject());
}

void GameManager::OnDestroy() {
  // A rejected duplicate also ends here and must not clear the surviving manager's pointer.
  if (Instance == this) Instance = nullptr;
}

void GameManager::RequestTransition(engine::State* state) {
  engine::StateMachineManager* manager = stateMachineManager.get();
  if (!manager || !manager->description) {
    engine::Log::Error("GameManager on '" + name() + "': no state machine manager with a description is set");
    return;
  }
  manager->description->RequestTransition(state);
}

void GameManager::StartGame() { RequestTransition(InGameTG); }

void GameManager::EndGame(bool success) { RequestTransition(success ? WinScreenTG : FailScreenTG); }

void GameManager::ResetGame(bool succes) {
  // Stored before the request, so the flag is already set if the menu's hook runs during the
  // transition.
  _sessionSuccess = succes;
  RequestTransition(MenuTG);
}

void GameManager::LevelCreated() { OnLevelCreated.Invoke(); }

void GameManager::OnStartGame() { OnGameStart.Invoke(); }

void GameManager::OnCompleteGameWin() { OnGameEnd.Invoke(true); }

void GameManager::OnCompleteGameFail() { OnGameEnd.Invoke(false); }

void GameManager::OnGameReseted() { OnGameReset.Invoke(_sessionSuccess); }

}  // namespace ZIDIV
