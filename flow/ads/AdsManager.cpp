/*
 * Gates ad requests to the SDK and holds the game's time still around them. Awake subscribes to
 * the SDK's events; a Try method checks the matching CanDisplay method, stamps the request time,
 * saves the time scale and then calls the SDK. The opening event runs Freeze; the closing event
 * stamps the time again and runs Restore. Interstitials and rewarded videos share holdingTime_ and
 * one saved scale.
 */
#include "flow/ads/AdsManager.h"

#include "platform/packages/ads/AdsService.h"

namespace {

engine::AdsSdk& Sdk(engine::World& world) { return world.service<engine::AdsService>().sdk(); }

}  // namespace

void AdsManager::Awake() {
  // The check comes before the base Awake and the subscriptions, so a duplicate leaves with
  // neither done.
  const engine::Component* registered = world().service<engine::SingletonRegistry>().Find(typeid(AdsManager));
  if (registered && registered != this) {
    world().Destroy(&gameObject());
    return;
  }
  Singleton::Awake();
  if (interstitialAdsDelayFromAwake > 0.f) {
    // Backdates the last ad so the first interstitial waits for the delay, not the full interval:
    // waking at 2 with an interval of 30 and a delay of 10 stores -18, and the interval test
    // passes once Now() is above 12.
    _lastInterstitialTime = Now() - minTimeBetweenInterstitials + interstitialAdsDelayFromAwake;
  }
  engine::AdsSdk& sdk = Sdk(world());
  interstitialClosed_ = sdk.interstitialClosed.SubscribeScoped([this](const engine::AdInfo&) {
    _lastInterstitialTime = Now();
    Restore();
  });
  rewardedClosed_ = sdk.rewardedVideoClosed.SubscribeScoped([this](const engine::AdInfo&) {
    _lastRewardedTime = Now();
    Restore();
  });
  interstitialShown_ = sdk.interstitialShown.SubscribeScoped([this](const engine::AdInfo&) { Freeze(); });
  rewardedStarted_ = sdk.rewardedVideoStarted.SubscribeScoped([this](const engine::AdInfo&) { Freeze(); });
  bannerLoaded_ = sdk.bannerLoaded.SubscribeScoped([this](const engine::AdInfo&) { OnBannerAdLoadedEvent(""); });
  world().DontDestroyOnLoad(&gameObject());
  // Requested last, once bannerLoaded_ is in place, so the load event finds its handler, which
  // shows the banner.
  LoadBanner(engine::Color::clear());
}

void AdsManager::OnDestroy() {
  interstitialClosed_.Reset();
  rewardedClosed_.Reset();
  interstitialShown_.Reset();
  rewardedStarted_.Reset();
  bannerLoaded_.Reset();
  Singleton::OnDestroy();
}

bool AdsManager::CanDisplayInterstitial() const {
  // The last time starts at the lowest float, so without a delay the first ad is not held back.
  if (!(Now() - _lastInterstitialTime > minTimeBetweenInterstitials) || !InterstitialEnabled || !AdsEnabled) {
    return false;
  }
  return Sdk(world()).IsInterstitialAvailable();
}

bool AdsManager::CanDisplayRewarded() const {
  if (!(Now() - _lastRewardedTime > minTimeBetweenRewarded) || !RewardedEnabled || !AdsEnabled) return false;
  return Sdk(world()).IsRewardedVideoAvailable();
}

bool AdsManager::CanDisplayBanner() const { return BannersEnabled && AdsEnabled; }

bool AdsManager::LoadBanner(engine::Color backgroundColor) {
  if (backgroundColor == engine::Color::clear()) backgroundColor = engine::Color::white();
  if (!BannersEnabled || !AdsEnabled) return false;
  Sdk(world()).LoadBanner(backgroundColor);
  return true;
}

bool AdsManager::TryShowInterstitial(const std::string& placementName, const std::string& placementId) {
  if (!CanDisplayInterstitial()) return false;
  _lastInterstitialTime = Now();
  // Saved before the SDK call: with holdingTime_ set, Freeze keeps this value even if the time
  // scale changes between the request and the opening.
  _previousTimeScale = world().time().timeScale();
  holdingTime_ = true;
  Sdk(world()).ShowInterstitial(placementName, placementId);
  return true;
}

bool AdsManager::TryShowRewardVideo(const std::string& placementName, const std::string& placementId) {
  if (!CanDisplayRewarded()) return false;
  _lastRewardedTime = Now();
  _previousTimeScale = world().time().timeScale();
  holdingTime_ = true;
  Sdk(world()).ShowRewardedVideo(placementName, placementId);
  return true;
}

void AdsManager::OnBannerAdLoadedEvent(const std::string&) {
  if (BannersEnabled && AdsEnabled) Sdk(world()).ShowBanner();
}

void AdsManager::OnInterstitialAdOpened(const std::string&) { Freeze(); }

void AdsManager::OnRewardedVideoAdStarted(const std::string&) { Freeze(); }

void AdsManager::OnInterstitialAdClosed(const std::string&) {
  _lastInterstitialTime = Now();
  Restore();
}

void AdsManager::OnRewardedVideoAdClosed(const std::string&) {
  _lastRewardedTime = Now();
  Restore();
}

float AdsManager::Now() const { return static_cast<float>(world().time().realtimeSinceStartup()); }

void AdsManager::Freeze() {
  // Without a request of ours there is no saved scale yet; restoring the
  // initial 0 would leave the game frozen for good after the ad.
  if (!holdingTime_) _previousTimeScale = world().time().timeScale();
  holdingTime_ = true;
  world().time().SetTimeScale(0.f);
}

void AdsManager::Restore() {
  // A second close, or one with nothing held, must not write an old scale over the current one.
  if (!holdingTime_) return;
  holdingTime_ = false;
  world().time().SetTimeScale(_previousTimeScale);
}
