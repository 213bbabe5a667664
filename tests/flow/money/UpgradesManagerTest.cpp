/*
 * Checks buying fuel levels with money: the price asked, the balance left, the level kept in the
 * preferences, the price label and the lock cover. The fixture gives the money manager one shared
 * balance object, so a test sets the funds through balance_ and reads what is left from the same
 * place. The tests step a frame and then call the upgrades manager directly, with no button in
 * between.
 */
#include "flow/money/UpgradesManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "flow/money/MoneyManager.h"
#include "platform/packages/databank/IntData.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneFixture.h"

namespace {

class UpgradesManagerTest : public testing_support::SceneFixture {
 protected:
  UpgradesManagerTest() {
    // References and prices are assigned while the scope is open. By its end the cover switched
    // off below is on again, which the first test relies on.
    engine::World::ConstructionScope scope(world());
    money_ = Make("Money")->AddComponent<MoneyManager>();
    money_->moneyData = balance_;
    lock_ = Make("Lock");
    lock_->SetActive(false);
    price_ = Make("Price")->AddComponent<engine::Text>();
    upgrades_ = Make("Upgrades")->AddComponent<UpgradesManager>();
    upgrades_->lockScreen = lock_;
    upgrades_->pricetext = price_;
    upgrades_->startingPrice = 100;
    upgrades_->priceIncreaseStep = 50;
  }
  // -1 marks a level that was never stored, so it can't be confused with a stored 0.
  int Level() { return world().prefs().GetInt(UpgradesManager::kFuelLevelKey, -1); }

  std::shared_ptr<engine::IntData> balance_ = std::make_shared<engine::IntData>();
  MoneyManager* money_;
  engine::GameObject* lock_;
  engine::Text* price_;
  UpgradesManager* upgrades_;
};

TEST_F(UpgradesManagerTest, TheLockCoverShowsFromCreationUntilTheFirstVisualUpdate) {
  EXPECT_TRUE(lock_->activeSelf());
  Step();
  upgrades_->UpgradeButtonVisual();
  EXPECT_FALSE(lock_->activeSelf()) << "100 buys the first level";
  EXPECT_EQ(price_->text(), "100");
}

TEST_F(UpgradesManagerTest, EachLevelBoughtRaisesThePriceByTheStep) {
  Step();
  balance_->SetValue(1000);
  const int prices[] = {100, 150, 200, 250};
  int spent = 0;
  for (int level = 0; level < 4; ++level) {
    EXPECT_EQ(upgrades_->Price(), prices[level]) << level;
    upgrades_->UpgradeFuel();
    spent += prices[level];
    EXPECT_EQ(Level(), level + 1);
  }
  // 100 + 150 + 200 + 250 = 700 is spent and 300 stays. The label then asks 100 + 4 * 50 = 300 for
  // the fifth level.
  EXPECT_EQ(balance_->value(), 1000 - spent);
  EXPECT_EQ(price_->text(), "300");
}

TEST_F(UpgradesManagerTest, AnExactBalanceBuysAndLeavesNothingThenTheCoverShows) {
  Step();
  // No balance is set, so the starting money of 100 meets the first price exactly. With 0 left,
  // the next price of 150 is out of reach and the cover returns.
  upgrades_->UpgradeFuel();
  EXPECT_EQ(balance_->value(), 0);
  EXPECT_EQ(world().prefs().GetInt(MoneyManager::kMoneyKey), 0);
  EXPECT_EQ(Level(), 1);
  EXPECT_EQ(price_->text(), "150");
  EXPECT_TRUE(lock_->activeSelf());
}

TEST_F(UpgradesManagerTest, AFailedPurchaseOnlyRefreshesThePriceAndTheCover) {
  Step();
  // One short of the first price, the nearest balance that must be refused.
  balance_->SetValue(99);
  int upgrades = 0;
  upgrades_->onFuelUpgraded.Subscribe([&](int) { ++upgrades; });
  upgrades_->UpgradeFuel();
  EXPECT_EQ(balance_->value(), 99);
  EXPECT_EQ(world().prefs().GetInt(MoneyManager::kMoneyKey), 99);
  // The key must be absent, not merely 0: a refused purchase stores no level.
  EXPECT_FALSE(world().prefs().HasKey(UpgradesManager::kFuelLevelKey));
  EXPECT_EQ(upgrades, 0);
  EXPECT_EQ(price_->text(), "100");
  EXPECT_TRUE(lock_->activeSelf());
}

}  // namespace
