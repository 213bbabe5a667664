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
  /// A game has started: raised by OnStartGame, inside the state change it is
  /// bound to. The four events are static: subscriptions outlive scenes and
  /// managers, so each subscriber unsubscribes itself when it goes; they are
  /// raised in subscription order, on the main thread.
  static inline engine::Callback<> OnGameStart;
  static inline engine::Callback<bool> OnGameEnd;    ///< a game ended; true for a win (OnCompleteGameWin/Fail)
  static inline engine::Callback<bool> OnGameReset;  ///< back in the menu; the flag of the last ResetGame (false before one)
  static inline engine::Callback<> OnLevelCreated;   ///< a level was built: LevelCreated, at once

  engine::Ref<engine::StateMachineManager> stateMachineManager;  ///< the scene's machine the commands ask
  engine::State* InGameTG = nullptr;      ///< the playing state (bind OnStartGame to its entering)
  engine::State* WinScreenTG = nullptr;   ///< the win screen (bind OnCompleteGameWin)
  engine::State* FailScreenTG = nullptr;  ///< the lose screen (bind OnCompleteGameFail)
  engine::State* MenuTG = nullptr;        ///< the menu (bind OnGameReseted)

 private:
  bool _sessionSuccess = false;

 public:
  void Awake() override;
  void OnDestroy() override;

  /// Asks the machine for InGameTG. The machine changes state when its
  /// description has a transition from the current state (or InGameTG is
  /// its default state); else it logs the refusal and nothing changes.
  void StartGame();
  /// Asks for WinScreenTG when `success`, else FailScreenTG (as StartGame).
  void EndGame(bool success);
  /// Keeps `succes` for OnGameReset, then asks for MenuTG (as StartGame).
  void ResetGame(bool succes);
  /// Raises OnLevelCreated at once, whatever the state.
  void LevelCreated();

  /// Hook for the entering of InGameTG: raises OnGameStart.
  void OnStartGame();
  /// Hook for the entering of WinScreenTG: raises OnGameEnd(true).
  void OnCompleteGameWin();
  /// Hook for the entering of FailScreenTG: raises OnGameEnd(false).
  void OnCompleteGameFail();
  /// Hook for the entering of MenuTG: raises OnGameReset with the flag of the last ResetGame.
  void OnGameReseted();

 private:
  void RequestTransition(engine::State* state);
};

}  // namespace ZIDIV
