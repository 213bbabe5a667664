/*
 * Checks that the balance in memory, the preference store and the disk agree through payments,
 * purchases and restarts. The manager restores the stored balance on its first frame and from then
 * on saves changes to the shared data value, even those made without going through it. The fixture
 * builds the manager but runs no frame, so each test decides what happens before that restore.
 */
#include "flow/money/MoneyManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/packages/databank/IntData.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/flow/RestartableGame.h"

namespace {

class MoneyManagerTest : public flow_testing::RestartableGame {
 protected:
  // No Step here: the first-run and missing-data tests need to act before the manager starts.
  MoneyManagerTest() { MakeManager(); }

  // What a scene recipe does: the manager with the money asset, which each
  // process loads afresh.
  void MakeManager() {
    money_ = std::make_shared<engine::IntData>();
    engine::World::ConstructionScope scope(world());
    manager_ = world().CreateGameObject("Money")->AddComponent<MoneyManager>();
    manager_->moneyData = money_;
  }
  // The order matters: the manager must be made in the new world, and the Step lets it restore the
  // balance. Pointers to the old manager and data value are replaced on the way.
  void RestartGame() {
    Restart();
    MakeManager();
    Step();
  }
  // The fallback of -1 tells a missing key apart from a stored balance of 0.
  int Stored() { return world().prefs().GetInt(MoneyManager::kMoneyKey, -1); }

  std::shared_ptr<engine::IntData> money_;
  MoneyManager* manager_ = nullptr;
};

// A wrap would throw the player's money away: the balance stops at the
// largest int, still stored in the same int key; negative amounts go through.
TEST_F(MoneyManagerTest, TheBalanceStopsAtItsLargestValueInsteadOfWrapping) {
  // Each row acts through a different path, as the limit must hold for direct changes to the data
  // value too. INT_MAX - 3 plus 10 stops at INT_MAX, and INT_MIN + 5 minus 10 stops at INT_MIN.
  // Spending -5 counts as affordable and would add 5, so it is held at the top as well.
  const struct {
    int start;
    void (*act)(MoneyManager&, engine::IntData&);
    int expected;
  } cases[] = {
      {INT_MAX, [](MoneyManager& m, engine::IntData&) { m.AddMoney(10, false, true); }, INT_MAX},
      {INT_MAX - 3, [](MoneyManager& m, engine::IntData&) { m.AddMoney(10, true, true); }, INT_MAX},
      {INT_MAX, [](MoneyManager&, engine::IntData& d) { d.Add(250); }, INT_MAX},  // the win's reward
      {INT_MAX, [](MoneyManager& m, engine::IntData&) { m.AddMoney(-10, false, true); }, INT_MAX - 10},
      {INT_MIN + 5, [](MoneyManager& m, engine::IntData&) { m.AddMoney(-10, false, true); }, INT_MIN},
      {INT_MAX, [](MoneyManager& m, engine::IntData&) { EXPECT_TRUE(m.HasMoneyThenSpend(-5)); }, INT_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    // The start value goes in through the store and a restart, so the restore itself is tested at
    // the extremes before the change is made.
    world().prefs().SetInt(MoneyManager::kMoneyKey, c.start);
    RestartGame();
    ASSERT_EQ(money_->value(), c.start);
    c.act(*manager_, *money_);
    EXPECT_EQ(money_->value(), c.expected);
    EXPECT_EQ(Stored(), c.expected);
    RestartGame();
    EXPECT_EQ(money_->value(), c.expected) << "the same after a restart";
  }
}

TEST_F(MoneyManagerTest, TheFirstRunGetsTheInitialValueStoredAndWrittenToDisk) {
  EXPECT_FALSE(world().prefs().HasKey(MoneyManager::kMoneyKey));
  Step();
  EXPECT_EQ(money_->value(), 100);
  EXPECT_EQ(Stored(), 100);
  EXPECT_EQ(StoredOnDisk(MoneyManager::kMoneyKey), 100);
  EXPECT_EQ(MoneyManager::Instance(world()), manager_);
}

// 100 + 10 - 30 leaves 80.
TEST_F(MoneyManagerTest, TheBalanceSurvivesARestart) {
  Step();
  manager_->AddMoney(10, false, true);
  ASSERT_TRUE(manager_->HasMoneyThenSpend(30));
  RestartGame();
  EXPECT_EQ(money_->value(), 80);
}

// The win state pays the level's reward straight into the data value; the
// balance must reach the store even if no bill or purchase follows.
TEST_F(MoneyManagerTest, ARewardAddedToTheDataValueIsKeptWhenThePlayerQuitsAtOnce) {
  Step();
  money_->Add(250);
  // The store has the new balance at once, while the disk is checked after a further frame.
  EXPECT_EQ(Stored(), 350);
  Step();
  EXPECT_EQ(StoredOnDisk(MoneyManager::kMoneyKey), 350) << "handed to the writer by the end of the frame";
  RestartGame();
  EXPECT_EQ(money_->value(), 350);
}

TEST_F(MoneyManagerTest, AValueSetBeforeTheFirstFrameDoesNotOverwriteTheStoredBalance) {
  Step();
  // Brings the balance to 500, which the restart below has to find again.
  manager_->AddMoney(400, false, false);
  Restart();
  MakeManager();
  money_->SetValue(0);  // the asset's own value, before the manager has restored
  Step();
  EXPECT_EQ(money_->value(), 500);
  EXPECT_EQ(Stored(), 500);
}

// The first callback reads the store while it runs, so "stored 110" proves that saving comes
// before notifying. With both flags true only onMoneyAdded is raised; with both false the second
// callback follows it. The last call takes 120 down to -80.
TEST_F(MoneyManagerTest, AddMoneyStoresThenRaisesTheCallbacksThatApply) {
  Step();
  std::vector<std::string> raised;
  manager_->onMoneyAdded.Subscribe([&](float v) { raised.push_back("added " + std::to_string(int(v)) + " stored " + std::to_string(Stored())); });
  manager_->onMoneyAddedWithoutBonus.Subscribe([&](float v) { raised.push_back("plain " + std::to_string(int(v))); });
  manager_->AddMoney(10, true, true);
  EXPECT_EQ(raised, (std::vector<std::string>{"added 10 stored 110"}));
  raised.clear();
  manager_->AddMoney(10, false, false);
  EXPECT_EQ(raised, (std::vector<std::string>{"added 10 stored 120", "plain 10"}));
  manager_->AddMoney(-200, false, false);
  EXPECT_EQ(money_->value(), -80) << "negative amounts are not refused";
}

// The comparison is inclusive and made on the fraction, so 100 is enough for 100 but not for
// 100.5. A refused purchase leaves the balance alone and raises no event.
TEST_F(MoneyManagerTest, SpendingExactlyTheBalanceIsEnoughAndMoreChangesNothing) {
  Step();
  std::vector<float> spent;
  manager_->onMoneySpent.Subscribe([&](float v) { spent.push_back(v); });
  EXPECT_TRUE(manager_->HasMoney(100.f));
  EXPECT_FALSE(manager_->HasMoney(100.5f));
  EXPECT_FALSE(manager_->HasMoneyThenSpend(101));
  EXPECT_EQ(money_->value(), 100);
  EXPECT_TRUE(spent.empty());
  EXPECT_TRUE(manager_->HasMoneyThenSpend(100));
  EXPECT_EQ(money_->value(), 0);
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(spent, (std::vector<float>{100.f}));
}

TEST_F(MoneyManagerTest, AManagerWithoutItsDataValueSaysSoInsteadOfCrashing) {
  // Cleared before the first Step, so start-up as well as the later calls must cope with the
  // missing value. A purchase is then refused.
  manager_->moneyData = nullptr;
  engine::LogCapture log;
  Step();
  manager_->AddMoney(10, false, true);
  EXPECT_FALSE(manager_->HasMoneyThenSpend(1));
  EXPECT_TRUE(log.Contains("moneyData is not set"));
}

// The value is divided by 100, rounded and multiplied back. 2.5 goes to 2 and 3.5 to 4, so 250
// falls to 200 while 350 rises to 400.
TEST(MoneyManagerFormatting, RoundToHundredRoundsHalfToEven) {
  // 1e12 is out of the int range: the lowest int, times 100, wraps to 0.
  const std::pair<float, float> cases[] = {{250, 200}, {350, 400},   {149, 100}, {151, 200},
                                           {50, 0},    {150, 200},   {-250, -200}, {1e12f, 0}};
  for (auto [in, out] : cases) EXPECT_EQ(MoneyManager::RoundToHundred(in), out) << in;
}

// The value is divided by 1000 and written without trailing zeros, so 3000 gives 3k. Very large or
// small results switch to an exponent of at least two digits: 1e10 becomes 1E+07k.
TEST(MoneyManagerFormatting, ConvertToStringKWritesThousandsInTheGeneralFormat) {
  const std::pair<float, const char*> cases[] = {{1500, "1.5k"},       {250, "0.25k"},     {3000, "3k"}, {0, "0k"},
                                                 {1234567, "1234.567k"}, {1e10f, "1E+07k"}, {-500, "-0.5k"},
                                                 {0.001f, "1E-06k"}};
  for (auto [in, out] : cases) EXPECT_EQ(MoneyManager::ConvertToStringK(in), out) << in;
}

}  // namespace
