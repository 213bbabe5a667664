/*
 * Runs the ads service inside a real world, with its settings read from sdk.json in a content
 * folder and its events recorded in a data folder. A test that needs settings writes them before
 * it makes the world, then steps the world to let the ads play. The tests cover the local SDK, a
 * settings file with a part missing, and an SDK installed from outside.
 */
#include "platform/packages/ads/AdsService.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/file/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/loop/HeadlessStepper.h"
#include "platform/packages/ads/LocalAdsSdk.h"
#include "tests/platform/TempFolder.h"

namespace engine {
namespace {

// The keys have distinctive values, so a search of the log and the recorded events can find them.
// The rewarded ad lasts 1 s, which is what the test steps.
const char* kSettings = R"({
  "format": 1,
  "mediation": {"appKey": "KEY-a1b2", "adUnits": {"interstitial": "UNIT-i9", "rewarded": "UNIT-r8", "banner": "UNIT-b7"}},
  "analytics": {"gameKey": "GAMEKEY-c3", "secretKey": "SECRETKEY-d4", "file": "events.jsonl"},
  "local": {"interstitialSeconds": 1, "rewardedSeconds": 1, "bannerLoadSeconds": 0}
})";

class AdsServiceTest : public ::testing::Test {
 protected:
  // Returns void because ASSERT_TRUE can only be used in such a function.
  void Write(const std::string& text) { ASSERT_TRUE(WriteFileAtomically(content_ / "sdk.json", text)); }

  testing::TempFolder data_;
  testing::TempFolder content_;
};

TEST_F(AdsServiceTest, TheLocalSdkRunsOnRealTimeAndNeverLogsTheKeys) {
  Write(kSettings);
  // Declared outside the block, so it also captures what is logged while the world shuts down.
  LogCapture log;
  {
    World world(WorldSettings{data_.path(), content_.path(), 1});
    // Four steps of 0.25 s make up the ad's one second.
    HeadlessStepper stepper(world, 0.25f);
    auto& ads = world.service<AdsService>();
    LocalAdsSdk* local = ads.local();
    ASSERT_NE(local, nullptr);
    ASSERT_TRUE(local->initialised());
    local->LoadBanner(Color::white());
    world.time().SetTimeScale(0.f);
    local->ShowRewardedVideo("Bonus", "pl");
    stepper.StepSeconds(1.f);
    EXPECT_FALSE(local->overlay().visible) << "closed on real time while the game's time stood still";
    EXPECT_TRUE(local->banner().loaded);
    ads.sdk().ProgressionEvent(ProgressionStatus::Start, "Start_Level_0", 0);
  }
  // Read after the world is gone, so events written out at shutdown are included.
  const std::string recorded = ReadWholeFile(data_ / "events.jsonl").value_or("");
  EXPECT_NE(recorded.find("Start_Level_0"), std::string::npos);
  // The shared prefix of the three ad units stands for all of them in one search.
  for (const char* secret : {"KEY-a1b2", "UNIT-", "GAMEKEY", "SECRETKEY"}) {
    EXPECT_EQ(log.text().find(secret), std::string::npos) << secret;
    EXPECT_EQ(recorded.find(secret), std::string::npos) << secret;
  }
}

TEST_F(AdsServiceTest, ABadSettingsFileIsReportedOnceAndTheGameGoesOnWithoutAds) {
  Write(R"({"format": 1, "mediation": {"appKey": "KEY-a1b2"}})");
  LogCapture log;
  World world(WorldSettings{data_.path(), content_.path(), 1});
  AdsSdk& sdk = world.service<AdsService>().sdk();
  EXPECT_FALSE(sdk.IsInterstitialAvailable());
  // Fetching the SDK and then using it must not report the same fault twice.
  EXPECT_EQ(log.errors(), 1);
  EXPECT_TRUE(log.Contains("sdk.json")) << log.text();
  EXPECT_TRUE(log.Contains("mediation.adUnits")) << log.text();
  // The app key in this file is well formed, and the error about another field must still not
  // quote it.
  EXPECT_FALSE(log.Contains("KEY-a1b2"));
}

TEST_F(AdsServiceTest, AnInstalledSdkReplacesTheLocalOne) {
  // Offers no ads and counts its updates, which shows whether the service drives it.
  struct Quiet : AdsSdk {
    bool IsInterstitialAvailable() override { return false; }
    bool IsRewardedVideoAvailable() override { return false; }
    void ShowInterstitial(const std::string&, const std::string&) override {}
    void ShowRewardedVideo(const std::string&, const std::string&) override {}
    void LoadBanner(Color) override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void ProgressionEvent(ProgressionStatus, const std::string&, int) override {}
    void Update() override { ++updates; }
    int updates = 0;
  };
  World world(WorldSettings{data_.path(), content_.path(), 1});
  HeadlessStepper stepper(world);
  auto owned = std::make_unique<Quiet>();
  // Kept before the ownership moves into the service, to compare addresses and read the counter
  // while the world lives.
  Quiet* quiet = owned.get();
  auto& ads = world.service<AdsService>();
  ads.Install(std::move(owned));
  stepper.Step(3);
  EXPECT_EQ(&ads.sdk(), quiet);
  EXPECT_EQ(ads.local(), nullptr);
  // One update for each of the three steps, all of which come after Install.
  EXPECT_EQ(quiet->updates, 3);
}

}  // namespace
}  // namespace engine
