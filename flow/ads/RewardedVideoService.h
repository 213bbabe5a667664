#pragma once
#include <optional>
#include <string>

#include "platform/packages/ads/RewardedVideoProvider.h"

// A rewarded-video service without ads: a video is always available, and
// showing one raises the whole sequence of events at once, reward included.
// Its events may be subscribed from any thread.
class RewardedVideoService : public engine::RewardedVideoProvider {
 public:
  // The placement of the last ShowRewardedVideo; none before the first.
  const std::optional<std::string>& CurrentRewardedVideoAdPlacement() const { return _currentPlacement; }

  engine::AdEvent<std::string> OnRewardedVideoAdSuggested;
  engine::AdEvent<std::string> OnRewardedVideoAdStarted;
  engine::AdEvent<std::string> OnRewardedVideoAdOpened;
  engine::AdEvent<std::string> OnRewardedVideoAdClicked;

  bool IsRewardedVideoAdAvailable() const override { return true; }
  bool IsRewardedVideoAdShowing() const override { return false; }
  void InformAdVideoSuggested(const std::string& placement) override;
  // Clicked, opened, started, showing (true), rewarded (placement, 1,
  // placement), closed, showing (false); returns true.
  bool ShowRewardedVideo(const std::string& placement) override;

 private:
  std::optional<std::string> _currentPlacement;
};
