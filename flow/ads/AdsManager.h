#pragma once
#include <limits>
#include <string>

#include "platform/events/ScopedSubscription.h"
#include "platform/math/Color.h"
#include "platform/packages/singleton/Singleton.h"

namespace engine {
struct AdInfo;
}

// The game's gate in front of the ad SDK: an ad is requested only while its
// switches allow it, its minimum interval has passed (counted from the last
// request and again from the last close) and the SDK has one. The game's
// time stands still while an ad plays and then goes back to the scale it
// had when the ad was requested (for an ad the manager did not request, the
// scale it had when the ad opened). All times are real seconds since start-up.
//
// Lives across scene loads; a second manager destroys its own object.
class AdsManager : public engine::Singleton<AdsManager> {
 public:
  bool InterstitialEnabled = true;
  bool RewardedEnabled = true;
  bool BannersEnabled = true;
  bool AdsEnabled = true;

 private:
  float _lastInterstitialTime = std::numeric_limits<float>::lowest();
  float _lastRewardedTime = std::numeric_limits<float>::lowest();

 public:
  float minTimeBetweenInterstitials = 0.f;
  float minTimeBetweenRewarded = 0.f;
  float interstitialAdsDelayFromAwake = 0.f;

 private:
  float _previousTimeScale = 0.f;

 public:
  void Awake() override;
  void OnDestroy() override;

  bool CanDisplayInterstitial() const;
  bool CanDisplayRewarded() const;
  bool CanDisplayBanner() const;

  // Transparent black stands for "no colour" and becomes white.
  bool LoadBanner(engine::Color backgroundColor);
  bool TryShowInterstitial(const std::string& placementName, const std::string& placementId);
  bool TryShowRewardVideo(const std::string& placementName, const std::string& placementId);

  // Public handlers taking an ad unit id, which they ignore.
  void OnBannerAdLoadedEvent(const std::string& adUnit);
  void OnInterstitialAdOpened(const std::string& adUnit);
  void OnRewardedVideoAdStarted(const std::string& adUnit);
  void OnInterstitialAdClosed(const std::string& adUnit);
  void OnRewardedVideoAdClosed(const std::string& adUnit);

 private:
  float Now() const;
  void Freeze();
  void Restore();

  // An ad holds the game's time from its request (or, for an ad someone else
  // asked the SDK for, from its opening) until it closes.
  bool holdingTime_ = false;
  engine::ScopedSubscription interstitialClosed_;
  engine::ScopedSubscription rewardedClosed_;
  engine::ScopedSubscription interstitialShown_;
  engine::ScopedSubscription rewardedStarted_;
  engine::ScopedSubscription bannerLoaded_;
};
