/*
 * Sells a capped upgrade whose level is read back from the preference store on each use, so no
 * copy here can go stale. Buy checks the cap, spends through MoneyManager, then stores and
 * announces the level. Refresh redraws the result.
 */
#include "flow/money/WeaponUpgrade.h"

#include <algorithm>
#include <cstdint>

#include "flow/money/MoneyManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"

int WeaponUpgrade::Level() const {
  // A stored level out of range (an edited file) reads as the nearest sound one.
  return std::clamp(world().prefs().GetInt(levelKey, 0), 0, maxLevel);
}

// Worked out in 64 bits and capped at the largest int, so a large step cannot wrap to a negative
// price.
int WeaponUpgrade::Price() const {
  const long long price = static_cast<long long>(startingPrice) + static_cast<long long>(priceIncreaseStep) * Level();
  return static_cast<int>(std::min<long long>(price, INT32_MAX));
}

bool WeaponUpgrade::Buy() {
  bool bought = false;
  // The cap is tested first, so a maxed upgrade takes no money.
  if (!Maxed() && MoneyManager::Instance(world())->HasMoneyThenSpend(Price())) {
    const int level = Level() + 1;
    world().prefs().SetInt(levelKey, level);
    onUpgraded.Invoke(level);
    bought = true;
  }
  Refresh();
  return bought;
}

void WeaponUpgrade::Refresh() {
  const bool maxed = Maxed();
  const int price = Price();
  if (engine::Text* text = pricetext.get()) text->SetText(maxed ? "MAX" : std::to_string(price));
  // At the cap the cover stays off however little money there is, because nothing is left to sell.
  if (engine::GameObject* cover = lockScreen.get())
    cover->SetActive(!maxed && !MoneyManager::Instance(world())->HasMoney(static_cast<float>(price)));
}
