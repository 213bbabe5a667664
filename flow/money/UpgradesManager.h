#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/Callback.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// Sells the fuel upgrade. Its price is startingPrice + priceIncreaseStep ×
// the stored fuel level, worked out afresh from the store each time. The
// lock cover shows while the player cannot pay the price, and from creation
// until the first UpgradeButtonVisual.
class UpgradesManager : public engine::Component {
 public:
  static constexpr const char* kFuelLevelKey = "FuelUpgradeLevel";

  engine::Ref<engine::GameObject> lockScreen;
  int startingPrice = 0;
  int priceIncreaseStep = 0;
  engine::Ref<engine::Text> pricetext;
  // Raised with the new fuel level after each purchase.
  engine::Callback<int> onFuelUpgraded;

  void Awake() override;

  void UpgradeFuel();
  void UpgradeButtonVisual();
  int Price() const;
};
