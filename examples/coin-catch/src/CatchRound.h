#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/ScopedSubscription.h"
#include "platform/routines/Routine.h"

namespace ZIDIV {
class CoinManager;
class CurrencyHUD;
class LanguageClient;
}  // namespace ZIDIV
class Basket;

// One round of Coin Catch on the kit's game events: a game start drops the
// round's coins one after another from a point that moves above the arena;
// when none is left in the air the kit's game manager ends the game, won
// when the basket kept enough. A won round's coins fly to the currency
// display and into the saved balance; a lost round's are cleared by the
// kit's coin manager. Then the player is back in the menu.
class CatchRound : public engine::Behaviour {
 public:
  engine::Ref<Basket> basket;
  engine::Ref<ZIDIV::CoinManager> coins;     // its object is the point coins drop from
  engine::Ref<ZIDIV::CurrencyHUD> currency;
  engine::Ref<ZIDIV::LanguageClient> status;  // goal, count or result, in the player's language
  engine::Ref<engine::GameObject> menu;       // shown between rounds
  int coinsPerRound = 6;
  int toWin = 4;
  float dropInterval = 0.4f;
  float dropSpread = 3.f;      // how far from the middle a coin may drop, world units
  float resultSeconds = 1.5f;  // the result shows this long before the menu

  struct Tally {
    int rounds = 0, won = 0, caught = 0;
  };
  const Tally& tally() const { return tally_; }
  bool playing() const { return playing_; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnGameStart();
  void OnGameEnd(bool won);
  void OnGameReset(bool won);
  void ShowGoal();
  engine::Routine Drop();
  engine::Routine ShowResult(bool won);

  Tally tally_;
  bool playing_ = false;
  int shownCount_ = -1;
  engine::ScopedSubscription start_, end_, reset_;
};
