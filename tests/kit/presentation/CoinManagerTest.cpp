/*
 * Checks how coins are created, listed, collected and cleared, and how a collection reaches the
 * save record and the counter. Collect3DCoins empties the list and raises the record at once; the
 * coins then fly to a corner of the view, and each raises the counter by one as it lands. The
 * record, the running total and the list are reached through static members, so the fixture sets
 * the balance before a test and clears the totals after it.
 */
#include "kit/presentation/CoinManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/camera/CameraController.h"
#include "kit/camera/CameraManager.h"
#include "kit/game/GameManager.h"
#include "kit/presentation/Coin.h"
#include "kit/presentation/CurrencyHUD.h"
#include "kit/save/SaveManager.h"
#include "platform/packages/haptics/Haptics.h"
#include "platform/packages/haptics/RecordingHapticDevice.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/routines/RoutineScheduler.h"
#include "tests/support/SceneFixture.h"

namespace ZIDIV {
namespace {

// The scale curve is flat at 1 over its whole length, so it brings no change of its own into a
// flight.
engine::PrefabRef CoinPrefab() {
  return engine::MakePrefab("Coin", [](engine::GameObject& root) {
    root.AddComponent<engine::SphereCollider>();
    root.AddComponent<engine::Rigidbody>();
    root.AddComponent<Coin>()->scaleCurve = engine::AnimationCurve::Constant(0, 1, 1);
  });
}

// The kit's save manager, a current camera, the currency display's counter
// and the coin manager; the record starts with 120 coins.
class CoinManagerTest : public testing_support::SceneFixture {
 protected:
  CoinManagerTest() {
    engine::World::ConstructionScope scope(world());
    Make("SaveManager")->AddComponent<SaveManager>();
    engine::GameObject* rig = Make("CameraRig");
    rig->transform().SetPosition({0, 5, -10});
    auto* camera = Make("Camera", &rig->transform())->AddComponent<engine::Camera>();
    auto* controller = rig->AddComponent<CameraController>();
    controller->cam = camera;
    Make("CameraManager")->AddComponent<CameraManager>()->defaultCameraController = controller;

    engine::GameObject* hud = Make("CurrencyHUD");
    hud->AddComponent<engine::Canvas>();
    hud_ = hud->AddComponent<CurrencyHUD>();
    hud_->totalCoinsText = Make("Counter", &hud->transform())->AddComponent<engine::Text>();

    manager_ = MakeManager();
  }
  ~CoinManagerTest() override {
    SaveManager::saveContainer = SaveContainer{};
    CoinManager::totalCoinsNumber = 0;
  }
  void SetUp() override {
    // Set after the scene is built but before the first frame, so that the counter starts from
    // 120.
    SaveManager::saveContainer.progression.coins = 120;
    Step();
  }

  CoinManager* MakeManager() {
    auto* manager = Make("CoinManager")->AddComponent<CoinManager>();
    manager->prefabCoin = CoinPrefab();
    return manager;
  }
  std::string counter() const { return hud_->totalCoinsText->text(); }
  std::size_t haptics() { return world().service<engine::Haptics>().recording()->played().size(); }
  bool running(const engine::RoutineHandle& handle) {
    return world().service<engine::RoutineScheduler>().IsRunning(handle);
  }
  // Returns a copy, so a list taken before a collection or a reset still holds its references
  // after the manager's own list is emptied.
  static std::vector<engine::Ref<Coin>> listed() { return CoinManager::listCoins(); }

  CurrencyHUD* hud_ = nullptr;
  CoinManager* manager_ = nullptr;
};

TEST_F(CoinManagerTest, CreatedCoinsAreListedInOrderAndThrownUpwards) {
  manager_->CreateNewCoins(0);
  EXPECT_TRUE(listed().empty());
  manager_->CreateNewCoins(3);
  ASSERT_EQ(listed().size(), 3u);
  for (const auto& coin : listed()) {
    EXPECT_EQ(coin->transform().parent(), &manager_->transform());
    EXPECT_GE(coin->rb->velocity().y, 5.f);
    EXPECT_LE(coin->rb->velocity().y, 8.f);
    EXPECT_GT(coin->rb->angularVelocity().magnitude(), 0.f);  // pushed off-centre
  }
}

TEST_F(CoinManagerTest, CollectingNoCoinEndsAtOnceAndTouchesNothing) {
  const engine::RoutineHandle collecting = manager_->StartRoutine(manager_->Collect3DCoins());
  // A routine runs up to its first wait as soon as it is started. With nothing to collect it meets
  // no wait and is over before any frame.
  EXPECT_FALSE(running(collecting));
  EXPECT_EQ(SaveManager::saveContainer.progression.coins, 120);
  EXPECT_FALSE(SaveManager::savePending());
  EXPECT_EQ(counter(), "120");
}

// The record holds the new balance at once; the counter climbs one coin at a
// time, each with a light tap, in the order the flights end.
TEST_F(CoinManagerTest, TheRecordIsRaisedAtOnceAndTheCounterClimbsAsCoinsLand) {
  manager_->CreateNewCoins(5);
  const std::vector<engine::Ref<Coin>> coins = listed();
  // Half a second lets the thrown coins move away from where they were made before they are
  // collected.
  Step(30);
  const engine::RoutineHandle collecting = manager_->StartRoutine(manager_->Collect3DCoins());
  EXPECT_EQ(SaveManager::saveContainer.progression.coins, 125);
  EXPECT_TRUE(SaveManager::savePending());  // a normal save, held back by the delay between saves
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(counter(), "120");

  // Holds the frame in which each coin's reference went empty, or -1 while the coin still exists.
  std::vector<int> landed(coins.size(), -1);
  for (int frame = 1; frame <= 90; ++frame) {
    Step();
    for (std::size_t i = 0; i < coins.size(); ++i)
      if (landed[i] < 0 && !coins[i]) landed[i] = frame;
    const auto down = std::count_if(landed.begin(), landed.end(), [](int f) { return f >= 0; });
    // Compared on every frame, so a counter that runs ahead or lags would fail: with two coins
    // gone it must read 122, and two taps must have been given.
    EXPECT_EQ(counter(), std::to_string(120 + down)) << frame;
    EXPECT_EQ(haptics(), static_cast<std::size_t>(down)) << frame;
  }
  for (int frame : landed) {
    EXPECT_GE(frame, 45);  // 0.75 s
    EXPECT_LE(frame, 77);  // 1.25 s, one frame after arriving, one more for the object to go
  }
  EXPECT_EQ(counter(), "125");
  // Ninety frames are 1.5 s, longer than the routine needs even for the slowest flight.
  EXPECT_FALSE(running(collecting));  // 1.25 s after the launch
  EXPECT_FLOAT_EQ(CoinManager::totalCoinsNumber, 125.f);
}

// A coin destroyed earlier in the same frame is still listed until the frame
// ends; it must not raise the balance, since it will never land.
TEST_F(CoinManagerTest, ACoinDestroyedThisFrameIsNotCounted) {
  manager_->CreateNewCoins(3);
  world().Destroy(&listed()[1]->gameObject());
  manager_->StartRoutine(manager_->Collect3DCoins());
  // Two of the three coins are left to count, which makes 120 + 2.
  EXPECT_EQ(SaveManager::saveContainer.progression.coins, 122);
  Step(90);
  EXPECT_EQ(counter(), "122");
}

TEST_F(CoinManagerTest, CoinsFlyToTheTopRightOfTheView) {
  manager_->CreateNewCoins(1);
  const engine::Ref<Coin> coin = listed().front();
  manager_->StartRoutine(manager_->Collect3DCoins());
  const engine::Camera& camera = *CameraManager::CurrentCameraController()->cam;
  // Viewport coordinates run from 0 to 1, so 0.95 lies just inside the right and upper edges. The
  // third number is the distance in front of the camera.
  const engine::Vector3 corner = camera.ViewportToWorldPoint({0.95f, 0.95f, 1.f});
  engine::Vector3 last;
  // A coin disappears after it lands, so its position is noted before each step, and the last one
  // read is where it arrived.
  while (coin) {
    last = coin->transform().position();
    Step();
  }
  EXPECT_LT(engine::Vector3::Distance(last, corner), 1e-4f);
}

TEST_F(CoinManagerTest, AResetAfterALostGameClearsTheListedCoinsOnly) {
  manager_->CreateNewCoins(2);
  // True leaves the coins lying, and false, further down, destroys them.
  GameManager::OnGameReset.Invoke(true);
  Step();
  EXPECT_EQ(listed().size(), 2u);
  EXPECT_TRUE(listed()[0] && listed()[1]);

  // Without this copy the test could see just that the list is empty, not that the two objects are
  // really gone.
  const std::vector<engine::Ref<Coin>> lying = listed();
  GameManager::OnGameReset.Invoke(false);
  Step();
  EXPECT_TRUE(listed().empty());
  EXPECT_FALSE(lying[0] || lying[1]);
}

TEST_F(CoinManagerTest, CoinsInFlightAreNotTakenByAReset) {
  manager_->CreateNewCoins(3);
  manager_->StartRoutine(manager_->Collect3DCoins());
  // Collecting has already taken the coins off the list, so this reset finds nothing to clear.
  GameManager::OnGameReset.Invoke(false);
  // Longer than the slowest flight of 1.25 s, so all three coins have landed by the check.
  StepSeconds(1.4f);
  EXPECT_EQ(counter(), "123");
}

TEST_F(CoinManagerTest, ASecondManagerTakesOverTheInstanceAndTheList) {
  manager_->CreateNewCoins(2);
  CoinManager* second = MakeManager();
  EXPECT_EQ(CoinManager::Instance(), second);
  // The new manager begins with an empty list, although the first one's two coins were neither
  // collected nor reset.
  EXPECT_TRUE(listed().empty());
  world().Destroy(&second->gameObject());
  Step();
  // The first manager still exists but is not put back as the instance.
  EXPECT_EQ(CoinManager::Instance(), nullptr);
}

TEST(CoinTest, TheCounterTextIsTheFloatsOwnForm) {
  EXPECT_EQ(Coin::FloatText(125.f), "125");
  // Seven digits are still written in full. At ten million the text changes to an exponent, so 1e7
  // reads 1E+07.
  EXPECT_EQ(Coin::FloatText(9999999.f), "9999999");
  EXPECT_EQ(Coin::FloatText(0.f), "0");
  EXPECT_EQ(Coin::FloatText(1e7f), "1E+07");
}

}  // namespace
}  // namespace ZIDIV
