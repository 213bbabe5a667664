/*
 * Checks a service that raises a rewarded video's whole event sequence inside ShowRewardedVideo.
 * No world or frames are needed: tests subscribe recorders first, make the call and compare what
 * was recorded.
 */
#include "flow/ads/RewardedVideoService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RewardedVideoService, ShowingRaisesTheWholeSequenceAtOnce) {
  RewardedVideoService service;
  EXPECT_FALSE(service.CurrentRewardedVideoAdPlacement().has_value());
  std::vector<std::string> seen;
  // Makes a handler that notes its event's name with the placement. It keeps the name as a
  // pointer, which is fine for the string literals passed below.
  auto with = [&](const char* name) { return [&seen, name](std::string p) { seen.push_back(std::string(name) + " " + p); }; };
  service.OnRewardedVideoAdClicked.Subscribe(with("clicked"));
  service.OnRewardedVideoAdOpened.Subscribe(with("opened"));
  service.OnRewardedVideoAdStarted.Subscribe(with("started"));
  service.OnRewardedVideoAdClosed.Subscribe(with("closed"));
  service.OnRewardedVideoAdShowingChanged.Subscribe([&](bool on) { seen.push_back(on ? "showing" : "not showing"); });
  service.OnRewardedVideoAdRewarded.Subscribe([&](std::string p, int amount, std::string reward) {
    seen.push_back("rewarded " + p + " " + std::to_string(amount) + " " + reward);
  });
  // Subscribed so that a failure raised alongside the success would spoil the expected list.
  service.OnRewardedVideoAdShowFailed.Subscribe([&](std::string) { seen.push_back("failed"); });

  EXPECT_TRUE(service.ShowRewardedVideo("p"));
  // The reward is one unit named after the placement, and it comes before the close.
  EXPECT_EQ(seen, (std::vector<std::string>{"clicked p", "opened p", "started p", "showing", "rewarded p 1 p",
                                            "closed p", "not showing"}));
  // The placement stays set after the close; only a service that has shown nothing has none.
  EXPECT_EQ(service.CurrentRewardedVideoAdPlacement(), "p");
}

TEST(RewardedVideoService, AlwaysAvailableNeverShowingAndSuggestionsAreTold) {
  RewardedVideoService service;
  // The calls go through the provider interface, as a caller that knows only the interface would
  // make them.
  engine::RewardedVideoProvider& provider = service;
  EXPECT_TRUE(provider.IsRewardedVideoAdAvailable());
  EXPECT_FALSE(provider.IsRewardedVideoAdShowing());
  std::vector<std::string> suggested;
  service.OnRewardedVideoAdSuggested.Subscribe([&](std::string p) { suggested.push_back(p); });
  provider.InformAdVideoSuggested("shop");
  EXPECT_EQ(suggested, (std::vector<std::string>{"shop"}));
  EXPECT_TRUE(provider.ShowRewardedVideo("nobody listens"));
}

}  // namespace
