/*
 * Checks AdsManager against the local ads SDK: when ads are allowed, what happens to the time
 * scale while one shows, how banners behave and that a single manager remains. The fixture fixes
 * how long ads and banner loads take before a manager exists. Tests then step the world past those
 * times and look at the SDK's overlay and banner. Waits are measured in real time, since game time
 * stops during an ad.
 */
#include "flow/ads/AdsManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/packages/ads/AdsService.h"
#include "platform/packages/ads/LocalAdsSdk.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/SceneFixture.h"

namespace {

class AdsManagerTest : public testing_support::SceneFixture {
 protected:
  AdsManagerTest() {
    local_ = world().service<engine::AdsService>().local();
    local_->options().interstitialSeconds = 5;
    local_->options().rewardedSeconds = 15;
    local_->options().bannerLoadSeconds = 1;
  }
  // design runs right after AddComponent and inside the construction scope, so a test's settings
  // are in place before the scope ends.
  AdsManager* MakeManager(const std::function<void(AdsManager&)>& design = {}) {
    engine::World::ConstructionScope scope(world());
    auto* manager = Make("Ads")->AddComponent<AdsManager>();
    if (design) design(*manager);
    return manager;
  }
  // Goes on at a time scale of 0, so StepUntil can wait through an ad that has frozen the game.
  double Now() { return world().time().realtimeSinceStartup(); }
  void StepUntil(double realTime) {
    while (Now() < realTime) Step();
  }

  engine::LocalAdsSdk* local_;
};

TEST_F(AdsManagerTest, NoInterstitialBeforeTheDelayThenOnlyAfterTheIntervalFromTheClose) {
  AdsManager* ads = MakeManager([](AdsManager& m) {
    m.minTimeBetweenInterstitials = 30;
    m.interstitialAdsDelayFromAwake = 60;
  });
  StepUntil(59.9);
  EXPECT_FALSE(ads->CanDisplayInterstitial());
  EXPECT_FALSE(ads->TryShowInterstitial("LevelEnd", "p"));
  StepUntil(60.1);
  ASSERT_TRUE(ads->TryShowInterstitial("LevelEnd", "p"));
  const double requested = Now();
  StepUntil(requested + 5.1);
  ASSERT_FALSE(local_->overlay().visible);
  // Requested at about 60.1, the ad closes at about 65.1. At 94.6 it is 34.5 s since the request
  // but only 29.5 s since the close, so the answer is still no; at 95.6 it is yes.
  const double closed = requested + 5;
  StepUntil(closed + 29.5);
  EXPECT_FALSE(ads->CanDisplayInterstitial()) << "30 s have passed since the request, not since the close";
  StepUntil(closed + 30.5);
  EXPECT_TRUE(ads->CanDisplayInterstitial());
}

TEST_F(AdsManagerTest, WithoutADelayTheFirstInterstitialIsAllowedAtOnce) {
  // The delay from awake keeps its default here, and the long interval of 1000 s does not hold
  // back a first ad, as there is no earlier close to count from.
  AdsManager* ads = MakeManager([](AdsManager& m) { m.minTimeBetweenInterstitials = 1000; });
  EXPECT_TRUE(ads->CanDisplayInterstitial());
  EXPECT_TRUE(ads->CanDisplayRewarded());
  EXPECT_TRUE(ads->TryShowInterstitial("Start", "p"));
  EXPECT_FALSE(ads->TryShowRewardVideo("Bonus", "p")) << "the SDK has no second ad while one shows";
}

TEST_F(AdsManagerTest, TheMasterSwitchStopsEveryFormatButLeavesAShownBanner) {
  AdsManager* ads = MakeManager();
  // Just past the one second that the fixture gives a banner to load.
  StepSeconds(1.1f);
  ASSERT_TRUE(local_->banner().visible) << "loaded at creation and shown once loaded";
  ads->AdsEnabled = false;
  EXPECT_FALSE(ads->CanDisplayInterstitial());
  EXPECT_FALSE(ads->CanDisplayRewarded());
  EXPECT_FALSE(ads->CanDisplayBanner());
  EXPECT_FALSE(ads->TryShowInterstitial("a", "p"));
  EXPECT_FALSE(ads->TryShowRewardVideo("a", "p"));
  EXPECT_FALSE(ads->LoadBanner(engine::Color::red()));
  // Gives a refused request time to show up if it had reached the SDK after all.
  StepSeconds(1.f);
  EXPECT_FALSE(local_->overlay().visible);
  EXPECT_TRUE(local_->banner().visible);
}

TEST_F(AdsManagerTest, ARewardedVideoFreezesTheGameAndRestoresTheScaleOfTheRequest) {
  AdsManager* ads = MakeManager();
  world().time().SetTimeScale(0.5f);
  ASSERT_TRUE(ads->TryShowRewardVideo("Bonus", "p"));
  // The scale is read one frame after the request, and likewise in the next test.
  Step();
  EXPECT_EQ(world().time().timeScale(), 0.f);
  const double gameTime = world().time().time();
  StepSeconds(10.f);
  EXPECT_EQ(world().time().time(), gameTime) << "the game stands still while the video plays";
  // 10 + 5.1 s takes the clock past the 15 s of the video. The scale then returns to 0.5, not to
  // 1.
  StepSeconds(5.1f);
  EXPECT_FALSE(local_->overlay().visible);
  EXPECT_EQ(world().time().timeScale(), 0.5f);
}

// Restoring the saved scale of 0 that no request had set would freeze the game for good.
TEST_F(AdsManagerTest, AnAdSomeoneElseAskedForGivesBackTheScaleItFound) {
  MakeManager();
  world().time().SetTimeScale(0.8f);
  // Goes straight to the SDK, past the manager's own request path, so the scale of 0.8 has to be
  // picked up when the ad opens.
  local_->ShowInterstitial("Elsewhere", "p");
  Step();
  EXPECT_EQ(world().time().timeScale(), 0.f);
  StepSeconds(5.1f);
  EXPECT_FALSE(local_->overlay().visible);
  EXPECT_EQ(world().time().timeScale(), 0.8f);
}

TEST_F(AdsManagerTest, ACloseWithoutAnOpeningOrARequestLeavesTheTimeScale) {
  AdsManager* ads = MakeManager();
  world().time().SetTimeScale(0.7f);
  // Called by hand with no ad behind it: nothing has been saved, so there is nothing to restore.
  ads->OnInterstitialAdClosed("unit");
  EXPECT_EQ(world().time().timeScale(), 0.7f);
}

TEST_F(AdsManagerTest, TransparentBlackBannersAreWhiteAndOtherColoursStay) {
  AdsManager* ads = MakeManager();
  // This is the banner the manager loaded by itself, before the test passes any colour.
  EXPECT_EQ(local_->banner().background, engine::Color::white());
  EXPECT_TRUE(ads->LoadBanner(engine::Color::red()));
  EXPECT_EQ(local_->banner().background, engine::Color::red());
  EXPECT_TRUE(ads->LoadBanner({0, 0, 0, 0.000001f}));
  EXPECT_EQ(local_->banner().background, engine::Color::white()) << "equal to transparent black by the engine's test";
}

TEST_F(AdsManagerTest, ABannerThatLoadsWhileBannersAreOffStaysHidden) {
  AdsManager* ads = MakeManager();
  // Set after creation but within the second the banner takes to load, so the load completes and
  // only the showing is held back.
  ads->BannersEnabled = false;
  StepSeconds(2.f);
  EXPECT_TRUE(local_->banner().loaded);
  EXPECT_FALSE(local_->banner().visible);
}

TEST_F(AdsManagerTest, TheManagerSurvivesSceneLoadsAndASecondOneRemovesItself) {
  AdsManager* first = MakeManager();
  EXPECT_EQ(AdsManager::Instance(world()), first);
  auto& scenes = world().service<engine::SceneManager>();
  // The scene brings its own manager, as a reload of a real scene would. The older one must win,
  // because it is the one Instance() already returned.
  scenes.Register("next", [](engine::World& w) { w.CreateGameObject("Ads")->AddComponent<AdsManager>(); });
  scenes.LoadScene("next");
  Step(2);
  EXPECT_EQ(world().FindObjectsOfType<AdsManager>().size(), 1u);
  EXPECT_EQ(AdsManager::Instance(world()), first);
}

}  // namespace
