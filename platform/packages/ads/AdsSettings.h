#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// How the local SDK stands in for a real one; every value has a default.
struct LocalAdsOptions {
  bool interstitialAvailable = true;
  bool rewardedAvailable = true;
  float interstitialSeconds = 5.f;  // real seconds an ad stays on screen
  float rewardedSeconds = 15.f;
  bool bannerLoads = true;
  float bannerLoadSeconds = 1.f;
  float bannerHeight = 50.f;  // pixels
};

// The SDK's configuration, read from a settings file (content/sdk.json),
// never written in code. The keys and ad-unit ids are secrets of the
// studio's accounts: nothing logs or records them.
struct AdsSettings {
  std::string appKey;
  std::string interstitialAdUnit;
  std::string rewardedAdUnit;
  std::string bannerAdUnit;
  std::string analyticsGameKey;
  std::string analyticsSecretKey;
  std::string analyticsFile = "analytics.jsonl";  // in the data folder
  LocalAdsOptions local;
  // Fields nothing reads, placed ("sdk.json:20:5: local.bannerHieght: unknown field, ignored").
  std::vector<std::string> warnings;

  // A missing or malformed file gives nothing and says why in `error`,
  // naming the file and the field but never a value read from it.
  static std::optional<AdsSettings> Load(const std::filesystem::path& file, std::string* error = nullptr);
  static std::optional<AdsSettings> Parse(const std::string& text, std::string* error = nullptr,
                                          const std::string& fileName = "sdk.json");
};

}  // namespace engine
