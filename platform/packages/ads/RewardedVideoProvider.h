#pragma once
#include <string>

#include "platform/packages/ads/AdEvent.h"

namespace engine {

// What reward components (a shop gallery, an end-of-level multiplier, a
// rewarded-video button) need of a rewarded-video service. The events may
// be subscribed from any thread; they are raised on the main thread.
class RewardedVideoProvider {
 public:
  RewardedVideoProvider() = default;
  RewardedVideoProvider(const RewardedVideoProvider&) = delete;
  RewardedVideoProvider& operator=(const RewardedVideoProvider&) = delete;
  virtual ~RewardedVideoProvider() = default;

  virtual bool IsRewardedVideoAdAvailable() const = 0;
  virtual bool IsRewardedVideoAdShowing() const = 0;
  virtual void InformAdVideoSuggested(const std::string& placement) = 0;
  virtual bool ShowRewardedVideo(const std::string& placement) = 0;

  // placement, reward amount, reward name
  AdEvent<std::string, int, std::string> OnRewardedVideoAdRewarded;
  AdEvent<std::string> OnRewardedVideoAdClosed;
  AdEvent<std::string> OnRewardedVideoAdShowFailed;
  AdEvent<bool> OnRewardedVideoAdShowingChanged;
  AdEvent<bool> OnRewardedVideoAvailabilityChanged;
};

}  // namespace engine
