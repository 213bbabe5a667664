#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/ScopedSubscription.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Prefab.h"

namespace ZIDIV {

class Coin;

/// Throws physical coins into the scene and later collects them: the saved
/// balance is raised by all of them at once, and the counter of the currency
/// display climbs as each lands in the corner of the view. A lost game clears
/// the coins still lying around.
class CoinManager : public engine::Behaviour {
 public:
  engine::PrefabRef prefabCoin;  ///< carries a Coin

  /// The manager created last; null once it is destroyed.
  static CoinManager* Instance() { return instance_; }
  /// The running total the counter shows while coins land.
  static inline float totalCoinsNumber = 0;
  /// Coins lying in the scene and not collected yet, in creation order.
  static const std::vector<engine::Ref<Coin>>& listCoins() { return listCoins_; }

  void Awake() override;
  void OnDestroy() override;

  /// Makes that many coins from prefabCoin under the manager's transform, lists them, and throws each with a
  /// random impulse (x and z in [-1, 1], y in [5, 8]) one unit below its centre. Logs and stops when the
  /// template is missing or carries no Coin.
  void CreateNewCoins(std::uint32_t coinsNumber);
  /// Ends 1.25 s after every flight has been launched; at once with no coin.
  engine::Routine Collect3DCoins();

 private:
  void GameManager_OnGameReset(bool isVictory);

  static inline CoinManager* instance_ = nullptr;
  static inline std::vector<engine::Ref<Coin>> listCoins_;
  engine::ScopedSubscription onGameReset_;
};

}  // namespace ZIDIV
