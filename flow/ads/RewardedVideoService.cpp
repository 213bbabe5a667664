/*
 * Raises a rewarded video's events one after another inside the call, without playing anything.
 */
#include "flow/ads/RewardedVideoService.h"

void RewardedVideoService::InformAdVideoSuggested(const std::string& placement) {
  OnRewardedVideoAdSuggested.Invoke(placement);
}

bool RewardedVideoService::ShowRewardedVideo(const std::string& placement) {
  // Stored before the first event, so a handler that asks for the current placement gets this one.
  _currentPlacement = placement;
  OnRewardedVideoAdClicked.Invoke(placement);
  OnRewardedVideoAdOpened.Invoke(placement);
  OnRewardedVideoAdStarted.Invoke(placement);
  OnRewardedVideoAdShowingChanged.Invoke(true);
  OnRewardedVideoAdRewarded.Invoke(placement, 1, placement);
  OnRewardedVideoAdClosed.Invoke(placement);
  OnRewardedVideoAdShowingChanged.Invoke(false);
  return true;
}
