/*
 * Runs a round from the kit's start, end and reset events. The start event launches Drop, which
 * releases the coins, waits for them to land and asks the game manager to end the game; the end
 * event records the tally and launches ShowResult, which saves and asks for the reset that brings
 * the menu back. Meanwhile Update removes missed coins and keeps the count on screen current. A
 * coin's kinematic flag, set by the basket, tells kept coins from falling ones.
 */
#include "CatchRound.h"

#include <cmath>
#include <string>

#include "Basket.h"
#include "kit/game/GameManager.h"
#include "kit/localization/LanguageClient.h"
#include "kit/presentation/Coin.h"
#include "kit/presentation/CoinManager.h"
#include "kit/presentation/CurrencyHUD.h"
#include "kit/save/SaveManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"

namespace {

// A coin still in the air: listed by the coin manager and not kept in the basket.
bool Falling(const ZIDIV::Coin& coin) {
  const auto* body = coin.GetComponent<engine::Rigidbody>();
  return body && !body->isKinematic();
}

// A falling coin this low, or this far out, has missed the basket.
constexpr float kGroundHeight = 0.12f;
// The scene's ground reaches 5 units sideways and 3 in depth, so a coin past 8 is well over the
// edge.
constexpr float kArenaReach = 8.f;

bool Missed(const ZIDIV::Coin& coin) {
  const engine::Vector3 at = coin.transform().position();
  return at.y < kGroundHeight || std::fabs(at.x) > kArenaReach || std::fabs(at.z) > kArenaReach;
}

}  // namespace

void CatchRound::Awake() {
  // The kit's game events are static: each subscription goes with the round.
  start_ = ZIDIV::GameManager::OnGameStart.SubscribeScoped([this] { OnGameStart(); }, this);
  end_ = ZIDIV::GameManager::OnGameEnd.SubscribeScoped([this](bool won) { OnGameEnd(won); }, this);
  reset_ = ZIDIV::GameManager::OnGameReset.SubscribeScoped([this](bool won) { OnGameReset(won); }, this);
  ShowGoal();
}

void CatchRound::OnDestroy() {
  start_.Reset();
  end_.Reset();
  reset_.Reset();
}

void CatchRound::ShowGoal() {
  if (ZIDIV::LanguageClient* line = status.get()) {
    line->key = "goal";
    line->SetArguments({std::to_string(toWin), std::to_string(coinsPerRound)});
  }
}

void CatchRound::OnGameStart() {
  playing_ = true;
  // No real count equals -1, so the next Update writes the count even when it is 0.
  shownCount_ = -1;
  basket->Empty();
  if (menu) menu->SetActive(false);
  if (ZIDIV::LanguageClient* line = status.get()) line->key = "caught";
  StartRoutine(Drop());
}

engine::Routine CatchRound::Drop() {
  engine::Random& random = world().random();
  // Only x changes from coin to coin; height and depth stay as the scene placed the dropper. The
  // default spread of 3 lies within the basket's half track of 3.5, so the basket can get under
  // each drop point.
  for (int i = 0; i < coinsPerRound; ++i) {
    engine::Vector3 at = coins->transform().position();
    at.x = random.Range(-dropSpread, dropSpread);
    coins->transform().SetPosition(at);
    coins->CreateNewCoins(1);
    co_await engine::WaitForSeconds{dropInterval};
  }
  // The last coins come down; one stuck on a wall does not hold the round up.
  for (float waited = 0; waited < 4.f; waited += world().time().deltaTime()) {
    bool inTheAir = false;
    for (const auto& coin : ZIDIV::CoinManager::listCoins())
      if (coin && Falling(*coin)) inTheAir = true;
    // Ends the wait early once no coin is falling; otherwise it gives up after 4 seconds of game
    // time.
    if (!inTheAir) break;
    co_await engine::NextFrame{};
  }
  for (const auto& coin : ZIDIV::CoinManager::listCoins())
    if (coin && Falling(*coin)) world().Destroy(&coin->gameObject());  // only kept coins count
  // With the default goal, 4 kept coins out of 6 win and 3 lose. Coins still falling were removed
  // just above, so they cannot add to the result.
  if (ZIDIV::GameManager* game = ZIDIV::GameManager::Instance) game->EndGame(basket->caught() >= toWin);
}

void CatchRound::Update() {
  if (!playing_) return;
  for (const auto& coin : ZIDIV::CoinManager::listCoins()) {
    if (coin && Falling(*coin) && Missed(*coin)) world().Destroy(&coin->gameObject());
  }
  // The text's arguments are rebuilt only when the count changes, not each frame.
  if (basket->caught() != shownCount_) {
    shownCount_ = basket->caught();
    if (ZIDIV::LanguageClient* line = status.get())
      line->SetArguments({std::to_string(shownCount_), std::to_string(coinsPerRound)});
  }
}

void CatchRound::OnGameEnd(bool won) {
  // Stops Update from overwriting the result text with a count.
  playing_ = false;
  ++tally_.rounds;
  tally_.won += won ? 1 : 0;
  tally_.caught += basket->caught();
  if (ZIDIV::LanguageClient* line = status.get()) {
    line->key = won ? "won" : "lost";
    line->SetArguments({});
  }
  if (won) {
    // Raised before ShowResult saves, so the new level is part of that save.
    ++ZIDIV::SaveManager::saveContainer.progression.level;
    coins->StartRoutine(coins->Collect3DCoins());  // into the saved balance, coin by coin onto the counter
    if (currency) currency->StartRoutine(currency->CoinMoveAnimation());
  }
  StartRoutine(ShowResult(won));
}

engine::Routine CatchRound::ShowResult(bool won) {
  // The result stays up for this wait; the reset that follows leads to OnGameReset, which puts the
  // goal text back.
  co_await engine::WaitForSeconds{resultSeconds};
  ZIDIV::SaveManager::Save(true);
  if (ZIDIV::GameManager* game = ZIDIV::GameManager::Instance) game->ResetGame(won);
}

void CatchRound::OnGameReset(bool) {
  if (menu) menu->SetActive(true);
  ShowGoal();
}
