/*
 * Keeps the list of thrown coins, pays them into the saved progression and launches their flights.
 * CreateNewCoins fills listCoins_, Collect3DCoins empties it once it has a camera to aim with, and
 * a reset after a lost game destroys what is left. The list and the running total are static, so
 * managers share them, and a new manager's Awake starts the list afresh. The balance is paid and
 * saved before the first flight starts; a landing coin only raises totalCoinsNumber.
 */
#include "kit/presentation/CoinManager.h"

#include <cstddef>

#include "kit/camera/CameraController.h"
#include "kit/camera/CameraManager.h"
#include "kit/game/GameManager.h"
#include "kit/presentation/Coin.h"
#include "kit/save/SaveManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Saturating.h"
#include "platform/render/Camera.h"
#include "platform/scene/Instantiate.h"

namespace ZIDIV {

void CoinManager::Awake() {
  instance_ = this;
  listCoins_ = {};
  onGameReset_ = GameManager::OnGameReset.SubscribeScoped([this](bool won) { GameManager_OnGameReset(won); }, this);
}

void CoinManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
  // The handler captures this, so the subscription must not outlast the component.
  onGameReset_.Reset();
}

void CoinManager::CreateNewCoins(std::uint32_t coinsNumber) {
  // Asking for zero coins is no error without a template, since the loop below then never
  // dereferences prefabCoin.
  if (coinsNumber > 0 && !prefabCoin) {
    engine::Log::Error("CoinManager on '" + name() + "': prefabCoin is not set");
    return;
  }
  engine::Random& random = world().random();
  for (std::uint32_t i = 0; i < coinsNumber; ++i) {
    engine::GameObject* made = engine::Instantiate(world(), *prefabCoin, transform());
    Coin* coin = made->GetComponent<Coin>();
    if (!coin) {
      engine::Log::Error("CoinManager on '" + name() + "': prefabCoin carries no Coin");
      // The object just made is of no use without a Coin, so it is removed; further copies of the
      // same template would fail alike, hence the return.
      world().Destroy(made);
      return;
    }
    listCoins_.emplace_back(coin);
    const float x = random.Range(-1.f, 1.f);
    const float z = random.Range(-1.f, 1.f);
    const float y = random.Range(5.f, 8.f);
    coin->AddForce({x, y, z});
  }
}

engine::Routine CoinManager::Collect3DCoins() {
  // Coins that went with their scene, or go at the end of this frame, are no
  // longer there to collect: they would count without ever landing.
  std::erase_if(listCoins_, [](const engine::Ref<Coin>& coin) { return !coin || coin->gameObject().destroying(); });
  if (listCoins_.empty()) co_return;

  const CameraController* controller = CameraManager::CurrentCameraController();
  const engine::Camera* camera = controller ? controller->cam.get() : nullptr;
  if (!camera) {
    engine::Log::Error("CoinManager on '" + name() + "': no current camera controller with a camera; coins stay");
    co_return;
  }
  // The point is worked out once, so the coins fly to where the corner was at launch even if the
  // camera moves meanwhile.
  const engine::Vector3 target = camera->ViewportToWorldPoint({0.95f, 0.95f, 1.f});

  Progression& progression = SaveManager::saveContainer.progression;
  // The old balance must be read before the sum is added. With 100 saved and 3 coins listed,
  // progression.coins becomes 103 at once, while totalCoinsNumber starts at 100 and reaches 103 as
  // the coins land.
  totalCoinsNumber = static_cast<float>(progression.coins);
  progression.coins = engine::SaturatingAdd(progression.coins, static_cast<std::int64_t>(listCoins_.size()));
  SaveManager::Save(false);

  engine::Random& random = world().random();
  // Walking from the back means each erase removes the last element and shifts nothing. Testing i
  // before the decrement lets the unsigned index stop cleanly after 0.
  for (std::size_t i = listCoins_.size(); i-- > 0;) {
    if (Coin* coin = listCoins_[i].get()) coin->LerpToAndDestroy(target, random.Range(0.75f, 1.25f));
    listCoins_.erase(listCoins_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // This equals the longest flight time drawn above; keep the two in step when changing either.
  co_await engine::WaitForSeconds{1.25f};
}

void CoinManager::GameManager_OnGameReset(bool isVictory) {
  // After a win the coins stay listed, so they can still be collected.
  if (isVictory) return;
  for (std::size_t i = listCoins_.size(); i-- > 0;) {
    if (Coin* coin = listCoins_[i].get()) world().Destroy(&coin->gameObject());
    listCoins_.erase(listCoins_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace ZIDIV
