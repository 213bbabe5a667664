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
  static const std::string& interstitialAdUnitId() { return interstitialAdUnitId_; }
  static const std::string& rewardedAdUnitId() { return rewardedAdUnitId_; }
  static const std::string& bannerAdUnitId() { return bannerAdUnitId_; }

  static void Initialize();
  static void ShowInterstitialAd();
  static void ShowRewardedAd();
  static void ShowBannerAd(bool isActive);

 private:
  friend class ZIDIV::SdkSettings;
  static inline std::string maxSdkKey_ = SdkSettings{}.maxSdkKey;
  static inline std::string interstitialAdUnitId_ = SdkSettings{}.interstitialAdUnitId;
  static inline std::string rewardedAdUnitId_ = SdkSettings{}.rewardedAdUnitId;
  static inline std::string bannerAdUnitId_ = SdkSettings{}.bannerAdUnitId;
};

}  // namespace ZIDIV::Monetization
