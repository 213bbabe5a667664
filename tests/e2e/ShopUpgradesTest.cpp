/*
 * Plays headless sessions with a set money balance and checks what the upgrade shop shows, charges
 * and hands on to the weapon. The fixture taps by feeding a press and a release to the world's
 * input and stepping frames, then reads prices, locks and the balance back from the UI objects and
 * the preference store. The last test leaves the buying to the bot. The balance has to be in the
 * preferences before StartForTests runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/runner/GameSession.h"
#include "combat/weapon/Weapon.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneFixture.h"

namespace {

// The game through its menu with a balance to spend, tapped as a person taps.
class ShopUpgrades : public ::testing::Test {
 protected:
  // Comes before every other helper in a test, because session_ is null until it has run.
  void Start(int money) {
    RunnerOptions o;
    o.headless = true;
    o.seed = 4;
    o.dataDir = testing_support::MakeTempDir("shop").string();
    session_ = std::make_unique<GameSession>(o);
    session_->world().prefs().SetInt("MoneyData_Value", money);
    session_->StartForTests();
  }
  engine::World& world() { return session_->world(); }
  // Null stands for three cases alike: no shop window, no object at that path, or one that is
  // inactive in the hierarchy. Locked() rests on this, reading a hidden lock as "not locked".
  engine::GameObject* Shown(const std::string& path) {
    engine::GameObject* shop = world().Find("ShopWindow");
    if (!shop) return nullptr;
    engine::Transform* t = shop->transform().Find("SafeArea/Frame/" + path);  // the window lays out in its frame
    return t && t->gameObject().activeInHierarchy() ? &t->gameObject() : nullptr;
  }
  // The press lasts one frame and the release is seen in the first settle frame, so settle must be
  // at least 1. ASSERT_NE leaves only this function: after a failed tap the calling test goes on.
  void Tap(engine::GameObject* object, int settle = 40) {
    ASSERT_NE(object, nullptr);
    const engine::Vector2 at = object->GetComponent<engine::RectTransform>()->GetPixelRect().center();
    world().input().SetPointer(at, true);
    session_->Frame();
    world().input().SetPointer(at, false);
    for (int i = 0; i < settle; ++i) session_->Frame();
  }
  void OpenShop() {
    Tap(world().Find("ShopButton"), 1);
    ASSERT_NE(world().Find("ShopWindow"), nullptr);
  }
  // "?" matches no price a test expects, so a hidden label fails the comparison instead of being
  // dereferenced.
  std::string Price(const std::string& card) {
    engine::GameObject* label = Shown(card + "Card/" + card + "Button/Price");
    return label ? label->GetComponent<engine::Text>()->text() : "?";
  }
  bool Locked(const std::string& card) { return Shown(card + "Card/" + card + "Button/Lock") != nullptr; }
  // The default of -1 tells a missing key from a balance spent down to 0.
  int Balance() { return world().prefs().GetInt("MoneyData_Value", -1); }

  std::unique_ptr<GameSession> session_;
};

TEST_F(ShopUpgrades, ACardIsLockedOnlyWhileTheMoneyIsShortFromTheMomentTheShopOpens) {
  Start(150);
  OpenShop();  // one frame after the tap: what the player sees first
  struct Case {
    const char* card;
    const char* price;
    bool locked;
  };
  // With 150 to spend, 100 is below the balance and 150 equals it, so both are open; 200 is above
  // it and locked.
  const Case cases[] = {{"Fuel", "100", false}, {"Armour", "150", false}, {"FireRate", "200", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(Price(c.card), c.price) << c.card;
    EXPECT_EQ(Locked(c.card), c.locked) << c.card;
  }
  Tap(Shown("ArmourCard/ArmourButton"), 2);  // exactly the price: bought, and the next one is out of reach
  EXPECT_EQ(Balance(), 0);
  EXPECT_EQ(Price("Armour"), "250");
  EXPECT_TRUE(Locked("Armour"));
  EXPECT_TRUE(Locked("Fuel"));
  EXPECT_EQ(Shown("ArmourCard/Level")->GetComponent<engine::Text>()->text(), "LEVEL 1 / 8");
}

TEST_F(ShopUpgrades, PricesGrowToTheCapAndPlayStartsWithTheGunTheyBought) {
  Start(20000);
  OpenShop();
  // Each level costs 150 more than the one before. The eight add up to 5800, which leaves 14200 of
  // the 20000, and 13450 after the armour.
  const int firePrices[] = {200, 350, 500, 650, 800, 950, 1100, 1250};
  int spent = 0;
  for (int price : firePrices) {
    EXPECT_EQ(Price("FireRate"), std::to_string(price));
    Tap(Shown("FireRateCard/FireRateButton"), 2);
    spent += price;
    EXPECT_EQ(Balance(), 20000 - spent);
  }
  EXPECT_EQ(Price("FireRate"), "MAX");
  EXPECT_FALSE(Locked("FireRate"));
  Tap(Shown("FireRateCard/FireRateButton"), 2);  // at the cap nothing more is sold
  EXPECT_EQ(Balance(), 20000 - spent);
  EXPECT_EQ(world().prefs().GetInt("FireRateUpgradeLevel", 0), 8);
  for (int i = 0; i < 3; ++i) Tap(Shown("ArmourCard/ArmourButton"), 2);  // 150 + 250 + 350
  EXPECT_EQ(Balance(), 20000 - spent - 750);
  EXPECT_EQ(world().prefs().GetInt("ArmourUpgradeLevel", 0), 3);

  // The default 40 frames pass here before the menu under the shop is tapped.
  Tap(Shown("CloseButton"));
  Tap(world().Find("MenuTouchArea"), 5);
  const Weapon& weapon = *session_->scene().weapon;
  ASSERT_TRUE(weapon.active()) << "in play";
  // Eight fire rate levels bring the factor to 1.8. Three armour levels add 6 health, which agrees
  // with the 2 that one level adds in the bot's test below.
  EXPECT_FLOAT_EQ(weapon.fireRate, session_->config().fireRate * 1.8f);
  EXPECT_EQ(weapon.currentHealth(), session_->config().weaponHealth + 6);
  EXPECT_EQ(weapon.health, session_->config().weaponHealth + 6);
}

}  // namespace

namespace {

TEST(ShopPolicy, TheHumanLikeBotBuysWhatItCanAffordCheapestFirstBeforeItPlays) {
  RunnerOptions o;
  o.headless = true;
  o.seed = 4;
  o.bot = o.humanBot = o.shop = true;
  o.dataDir = testing_support::MakeTempDir("shop-policy").string();
  GameSession session(o);
  session.world().prefs().SetInt("MoneyData_Value", 1000);
  session.StartForTests();
  // Stops at the first frame with an active weapon, so the purchases are read as play begins; 3000
  // frames bound the wait if that never happens. The weapon pointer is tested first, as it can be
  // null before a level is up.
  for (int i = 0; i < 3000 && !(session.scene().weapon && session.scene().weapon->active()); ++i) session.Frame();
  // Fuel 100, armour 150 (before fuel's 150: the cards are read top down), fuel 150, fire rate 200, fuel 200.
  EXPECT_EQ(session.world().prefs().GetInt("FuelUpgradeLevel", 0), 3);
  EXPECT_EQ(session.world().prefs().GetInt("ArmourUpgradeLevel", 0), 1);
  EXPECT_EQ(session.world().prefs().GetInt("FireRateUpgradeLevel", 0), 1);
  // 1000 - 100 - 150 - 150 - 200 - 200 = 200, too little for the next armour at 250 or the next
  // fire rate at 350.
  EXPECT_EQ(session.world().prefs().GetInt("MoneyData_Value", 0), 200);
  ASSERT_TRUE(session.scene().weapon->active()) << "and then it plays";
  EXPECT_EQ(session.scene().weapon->currentHealth(), session.config().weaponHealth + 2);
}

}  // namespace
