/*
 * Drives LocalAdsSdk through a clock the tests move by hand and checks its overlay, banner, events
 * and analytics file. The fixture gives the SDK a clock that reads now_, and Run advances now_
 * before each Update, so ad times pass without real waiting. Six SDK events are written to events_
 * as "name:placement", which lets a test compare order and content in one vector. A second fixture
 * builds the same SDK without settings.
 */
#include "platform/packages/ads/LocalAdsSdk.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file/AtomicFile.h"
#include "platform/core/Log.h"
#include "tests/platform/TempFolder.h"

namespace engine {
namespace {

AdsSettings SomeSettings() {
  AdsSettings settings;
  settings.appKey = "APPKEY-1111";
  settings.interstitialAdUnit = "UNIT-2222";
  settings.rewardedAdUnit = "UNIT-3333";
  settings.bannerAdUnit = "UNIT-4444";
  settings.analyticsGameKey = "GAME-5555";
  settings.analyticsSecretKey = "SECRET-6666";
  settings.local.interstitialSeconds = 5;
  settings.local.rewardedSeconds = 10;
  settings.local.bannerLoadSeconds = 1;
  return settings;
}

// Parses one JSON value per line. A file that cannot be read gives an empty vector, while a blank
// or malformed line makes parse throw and so fails the calling test.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(ReadWholeFile(file).value_or(""));
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class LocalAdsSdkTest : public ::testing::Test {
 protected:
  // The default argument lets TEST_F build the fixture with settings, while a derived fixture can
  // pass nullopt instead.
  explicit LocalAdsSdkTest(std::optional<AdsSettings> settings = SomeSettings())
      : sdk_(std::move(settings), folder_ / "analytics.jsonl", [this] { return now_; }) {
    using Event = Callback<const AdInfo&> AdsSdk::*;
    // Pointers to members let one lambda serve all six events; Name turns the same pointer back
    // into a label.
    for (Event event : {&AdsSdk::interstitialShown, &AdsSdk::interstitialClosed, &AdsSdk::rewardedVideoStarted,
                        &AdsSdk::rewardedVideoRewarded, &AdsSdk::rewardedVideoClosed, &AdsSdk::bannerLoaded}) {
      (sdk_.*event).Subscribe([this, event](const AdInfo& info) { events_.push_back(Name(event) + ":" + info.placementType); });
    }
  }
  // The last return catches whatever the tests above it do not match, so an event added to the
  // subscription list needs its own line here or it is recorded as "banner".
  static std::string Name(Callback<const AdInfo&> AdsSdk::*event) {
    if (event == &AdsSdk::interstitialShown) return "shown";
    if (event == &AdsSdk::interstitialClosed) return "closed";
    if (event == &AdsSdk::rewardedVideoStarted) return "started";
    if (event == &AdsSdk::rewardedVideoRewarded) return "rewarded";
    if (event == &AdsSdk::rewardedVideoClosed) return "rewardedClosed";
    return "banner";
  }
  // Frames of real time, 0.5 s each.
  void Run(double seconds) {
    // Steps of 0.5 are exact in binary, so no rounding error builds up: Run(4.0) makes exactly
    // eight updates. A span that is not a multiple of 0.5 runs past its end, as Run(0.7) makes
    // two.
    for (double end = now_ + seconds; now_ < end;) {
      now_ += 0.5;
      sdk_.Update();
    }
  }

  // The declaration order matters: sdk_ is built from folder_ and a clock over now_, so both must
  // come before it, and the folder is destroyed after the SDK that writes into it.
  testing::TempFolder folder_;
  double now_ = 0.0;
  LocalAdsSdk sdk_;
  std::vector<std::string> events_;
};

TEST_F(LocalAdsSdkTest, AnInterstitialOpensAtTheNextUpdateAndClosesAfterItsTime) {
  ASSERT_TRUE(sdk_.IsInterstitialAvailable());
  sdk_.ShowInterstitial("LevelEnd", "pl-1");
  EXPECT_TRUE(sdk_.overlay().visible);
  EXPECT_EQ(sdk_.overlay().kind, AdKind::Interstitial);
  EXPECT_FALSE(sdk_.IsInterstitialAvailable()) << "one ad at a time";
  // The overlay is up at once, but the shown event waits for the next Update and is not raised
  // inside the Show call.
  EXPECT_TRUE(events_.empty());
  Run(0.5);
  EXPECT_EQ(events_, (std::vector<std::string>{"shown:LevelEnd"}));
  // The time counts from the Show call at 0, not from the first update: 5 - 0.5 = 4.5. It is still
  // open at 4.5 s and closes at 5.0 s.
  EXPECT_FLOAT_EQ(sdk_.overlay().remaining, 4.5f);
  Run(4.0);
  EXPECT_TRUE(sdk_.overlay().visible);
  Run(0.5);
  EXPECT_FALSE(sdk_.overlay().visible);
  EXPECT_EQ(events_, (std::vector<std::string>{"shown:LevelEnd", "closed:LevelEnd"}));
  EXPECT_TRUE(sdk_.IsInterstitialAvailable());
}

TEST_F(LocalAdsSdkTest, ARewardedVideoStartsRewardsAndClosesInThatOrder) {
  sdk_.ShowRewardedVideo("Shop", "pl-2");
  Run(10);
  EXPECT_EQ(events_, (std::vector<std::string>{"started:Shop", "rewarded:Shop", "rewardedClosed:Shop"}));
  sdk_.ShowRewardedVideo("Shop", "pl-2");
  // Closing before any update has run must still deliver all three events, which takes the total
  // from 3 to 6.
  sdk_.CloseAd();
  Run(0.5);
  EXPECT_EQ(events_.size(), 6u) << "closed early, still in order";
}

TEST_F(LocalAdsSdkTest, UnavailableAdsAreNotShown) {
  sdk_.options().interstitialAvailable = false;
  LogCapture log;
  sdk_.ShowInterstitial("LevelEnd", "pl-1");
  Run(1);
  EXPECT_FALSE(sdk_.overlay().visible);
  EXPECT_TRUE(events_.empty());
  EXPECT_TRUE(log.Contains("no interstitial"));
}

TEST_F(LocalAdsSdkTest, TheBannerLoadsAfterItsDelayAndShowsOnlyOnceLoaded) {
  sdk_.LoadBanner(Color::red());
  {
    LogCapture log;
    sdk_.ShowBanner();
    EXPECT_FALSE(sdk_.banner().visible);
  }
  // The delay is 1 s, so the update at 0.5 s is too early and the one at 1.0 s loads the banner.
  Run(0.5);
  EXPECT_FALSE(sdk_.banner().loaded);
  Run(0.5);
  EXPECT_TRUE(sdk_.banner().loaded);
  EXPECT_EQ(events_, (std::vector<std::string>{"banner:"}));
  sdk_.ShowBanner();
  EXPECT_TRUE(sdk_.banner().visible);
  EXPECT_EQ(sdk_.banner().background, Color::red());
}

TEST_F(LocalAdsSdkTest, ProgressionAndAdEventsGoToTheAnalyticsFileWithoutKeys) {
  sdk_.ProgressionEvent(ProgressionStatus::Start, "Start_Level_0", 0);
  sdk_.ShowInterstitial("LevelEnd", "pl-1");
  Run(5);
  sdk_.ProgressionEvent(ProgressionStatus::Fail, "Fail_Level_0", 0);
  const auto lines = Lines(folder_ / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["kind"], "progression");
  EXPECT_EQ(lines[0]["status"], "start");
  EXPECT_EQ(lines[0]["name"], "Start_Level_0");
  EXPECT_EQ(lines[0]["score"], 0);
  EXPECT_EQ(lines[1]["event"], "interstitial_shown");
  EXPECT_EQ(lines[2]["event"], "interstitial_closed");
  EXPECT_EQ(lines[3]["status"], "fail");
  const std::string text = ReadWholeFile(folder_ / "analytics.jsonl").value_or("");
  for (const char* secret : {"APPKEY", "UNIT-", "GAME-", "SECRET-"}) EXPECT_EQ(text.find(secret), std::string::npos);
}

class UnconfiguredAdsSdkTest : public LocalAdsSdkTest {
 protected:
  UnconfiguredAdsSdkTest() : LocalAdsSdkTest(std::nullopt) {}
};

TEST_F(UnconfiguredAdsSdkTest, HasNoAdsButStillRecordsProgression) {
  LogCapture log;
  EXPECT_FALSE(sdk_.IsInterstitialAvailable());
  EXPECT_FALSE(sdk_.IsRewardedVideoAvailable());
  sdk_.LoadBanner(Color::white());
  Run(5);
  EXPECT_FALSE(sdk_.banner().loaded);
  sdk_.ProgressionEvent(ProgressionStatus::Complete, "Complete_Level_3", 0);
  ASSERT_EQ(Lines(folder_ / "analytics.jsonl").size(), 1u);
}

}  // namespace
}  // namespace engine
