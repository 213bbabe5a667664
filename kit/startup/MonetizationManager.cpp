/*
 * Ad calls with empty bodies: none changes any state, so their order does not matter.
 */
#include "kit/startup/MonetizationManager.h"

namespace ZIDIV::Monetization {

void MonetizationManager::Initialize() {}
void MonetizationManager::ShowInterstitialAd() {}
void MonetizationManager::ShowRewardedAd() {}
void MonetizationManager::ShowBannerAd(bool) {}

}  // namespace ZIDIV::Monetization
