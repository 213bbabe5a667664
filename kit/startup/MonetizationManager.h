#pragma once
#include <string>

#include "kit/startup/SdkSettings.h"

namespace ZIDIV::Monetization {

/// The kit's ads facade; its calls are empty here (the game's own ads go
/// through the ads package).
class MonetizationManager {
 public:
  MonetizationManager() = delete;

  /// As the build's SDK settings give them.
  static const std::string& maxSdkKey() { return maxSdkKey_; }
  static const std::string& interstitialAdUnitId() { return interstitialAdUnitId_; }  ///<  as the build's SDK settings give it
  static const std::string& rewardedAdUnitId() { return rewardedAdUnitId_; }  ///<  likewise
  static const std::string& bannerAdUnitId() { return bannerAdUnitId_; }  ///<  likewise

  /// Would start the ad SDK with maxSdkKey; does nothing here.
  static void Initialize();
  /// Would show an interstitial; does nothing here.
  static void ShowInterstitialAd();
  /// Would show a rewarded video; does nothing here.
  static void ShowRewardedAd();
  /// Would show or hide the banner; does nothing here.
  static void ShowBannerAd(bool isActive);

 private:
  friend class ZIDIV::SdkSettings;
  static inline std::string maxSdkKey_ = SdkSettings{}.maxSdkKey;
  static inline std::string interstitialAdUnitId_ = SdkSettings{}.interstitialAdUnitId;
  static inline std::string rewardedAdUnitId_ = SdkSettings{}.rewardedAdUnitId;
  static inline std::string bannerAdUnitId_ = SdkSettings{}.bannerAdUnitId;
};

}  // namespace ZIDIV::Monetization
