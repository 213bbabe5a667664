/*
 * Prices, sells and displays the fuel upgrade, keeping the level only in the preference store and
 * leaving the money to MoneyManager. A purchase spends first, then stores the raised level, then
 * tells the listeners. The price and the cover are redrawn last, from the new state.
 */
#include "flow/money/UpgradesManager.h"

#include <cstdint>
#include <string>

#include "flow/money/MoneyManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"

void UpgradesManager::Awake() {
  if (engine::GameObject* cover = lockScreen.get()) cover->SetActive(true);
}

// A starting price of 50 and a step of 20 make level 3 cost 50 + 20 × 3 = 110.
int UpgradesManager::Price() const {
  const int level = world().prefs().GetInt(kFuelLevelKey, 0);
  // 32-bit two's complement, without the undefined behaviour of signed overflow.
  const auto price = static_cast<std::uint32_t>(startingPrice) +
                     static_cast<std::uint32_t>(priceIncreaseStep) * static_cast<std::uint32_t>(level);
  return static_cast<int>(price);
}

void UpgradesManager::UpgradeButtonVisual() {
  const int price = Price();
  if (engine::Text* text = pricetext.get()) {
    text->SetText(std::to_string(price));
  } else {
    engine::Log::Error("UpgradesManager '" + name() + "': pricetext is not set");
  }
  if (engine::GameObject* cover = lockScreen.get()) {
    cover->SetActive(!MoneyManager::Instance(world())->HasMoney(static_cast<float>(price)));
  } else {
    engine::Log::Error("UpgradesManager '" + name() + "': lockScreen is not set");
  }
}

void UpgradesManager::UpgradeFuel() {
  // The price is read before the level goes up, so the player pays for the current level.
  // HasMoneyThenSpend both tests and takes the money.
  if (MoneyManager::Instance(world())->HasMoneyThenSpend(Price())) {
    engine::PreferenceStore& prefs = world().prefs();
    const int level = static_cast<int>(static_cast<std::uint32_t>(prefs.GetInt(kFuelLevelKey, 0)) + 1u);
    prefs.SetInt(kFuelLevelKey, level);
    onFuelUpgraded.Invoke(level);
  }
  // Runs after a refusal too. After a sale the balance and the price may both have moved, so the
  // cover may have to come back.
  UpgradeButtonVisual();
}
