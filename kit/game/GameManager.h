#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/Callback.h"

namespace engine {
class State;
class StateMachineManager;
}  // namespace engine

namespace ZIDIV {

/// The kit's hub for one game: its commands ask the scene's state machine
/// for the playing, result and menu states, and the hooks that the designer
/// binds to the entering of those states raise the kit's game events.
/// The first manager survives scene loads; a later one removes itself.
class GameManager : public engine::Component {
 public:
  /// The manager that won at creation; reads null once it is destroyed.
  static inline GameManager* Instance = nullptr;
  /// Static: subscriptions outlive scenes and managers, so each subscriber
  /// unsubscribes itself when it goes.
  static inline engine::Callback<> OnGameStart;
  static inline engine::Callback<bool> OnGameEnd;    ///< true for a win
  static inline engine::Callback<bool> OnGameReset;  ///< the flag given to ResetGame
  static inline engine::Callback<> OnLevelCreated;

  engine::Ref<engine::StateMachineManager> stateMachineManager;
  engine::State* InGameTG = nullptr;
  engine::State* WinScreenTG = nullptr;
  engine::State* FailScreenTG = nullptr;
  engine::State* MenuTG = nullptr;

 private:
  bool _sessionSuccess = false;

 public:
  void Awake() override;
  void OnDestroy() override;

  void StartGame();
  void EndGame(bool success);
  void ResetGame(bool succes);
  void LevelCreated();

  void OnStartGame();
  void OnCompleteGameWin();
  void OnCompleteGameFail();
  void OnGameReseted();

 private:
  void RequestTransition(engine::State* state);
};

}  // namespace ZIDIV
