#pragma once
#include <string>

#include "platform/events/Callback.h"
#include "platform/math/Color.h"
#include "platform/packages/ads/AdInfo.h"
#include "platform/packages/ads/ProgressionStatus.h"

namespace engine {

// The seam between the game and an ad-mediation and analytics SDK. The
// game asks through the operations; the SDK answers through the events,
// always on the main thread, from Update (a real SDK queues what its own
// threads report and hands it over there).
//
// Per ad, the events come in this order: an interstitial is shown, then
// closed; a rewarded video starts, rewards, then closes; a banner is loaded.
class AdsSdk {
 public:
  AdsSdk() = default;
  AdsSdk(const AdsSdk&) = delete;
  AdsSdk& operator=(const AdsSdk&) = delete;
  virtual ~AdsSdk() = default;

  virtual bool IsInterstitialAvailable() = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  virtual void ShowInterstitial(const std::string& placementName, const std::string& placementId) = 0;
  virtual void ShowRewardedVideo(const std::string& placementName, const std::string& placementId) = 0;
  virtual void LoadBanner(Color background) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;

  virtual void ProgressionEvent(ProgressionStatus status, const std::string& name, int score) = 0;

  // Once a frame on the main thread: delivers what happened since the last call.
  virtual void Update() = 0;

  Callback<const AdInfo&> interstitialShown;
  Callback<const AdInfo&> interstitialClosed;
  Callback<const AdInfo&> rewardedVideoStarted;
  Callback<const AdInfo&> rewardedVideoRewarded;
  Callback<const AdInfo&> rewardedVideoClosed;
  Callback<const AdInfo&> bannerLoaded;
  // Raised as each progression event is sent.
  Callback<ProgressionStatus, const std::string&, int> progressionSent;
};

}  // namespace engine
