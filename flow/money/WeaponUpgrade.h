#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/Callback.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// Sells one upgrade of the gun with a cap. Its level lives in the preference
// store under levelKey; its price is startingPrice + priceIncreaseStep × that
// level, worked out afresh each time; it sells up to maxLevel levels. Refresh
// shows the price (or MAX) and the lock cover, which shows only while the
// money is short of the price.
class WeaponUpgrade : public engine::Component {
 public:
  static constexpr const char* kFireRateLevelKey = "FireRateUpgradeLevel";
  static constexpr const char* kArmourLevelKey = "ArmourUpgradeLevel";

  std::string levelKey;
  int startingPrice = 0;
  int priceIncreaseStep = 0;
  int maxLevel = 1;
  engine::Ref<engine::Text> pricetext;
  engine::Ref<engine::GameObject> lockScreen;
  // Raised with the new level after each purchase.
  engine::Callback<int> onUpgraded;

  int Level() const;
  int Price() const;
  bool Maxed() const { return Level() >= maxLevel; }
  // Spends the price and stores the next level; false (nothing changes) when
  // the money is short or the upgrade is at its cap. Refreshes either way.
  bool Buy();
  void Refresh();
};
