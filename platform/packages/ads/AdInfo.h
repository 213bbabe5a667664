#pragma once
#include <string>

namespace engine {

// What an ad SDK reports with each ad event: the placement the game named
// and the kinds of ad and placement. Ad-unit ids never travel in it.
struct AdInfo {
  std::string placementId;
  std::string adType;         // "interstitial", "rewarded_video", "banner"
  std::string placementType;  // the placement's name as the game gave it
};

}  // namespace engine
