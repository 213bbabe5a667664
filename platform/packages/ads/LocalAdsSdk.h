#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "platform/packages/ads/AdBanner.h"
#include "platform/packages/ads/AdOverlay.h"
#include "platform/packages/ads/AdsSdk.h"
#include "platform/packages/ads/AdsSettings.h"
#include "platform/packages/ads/AnalyticsLog.h"

namespace engine {

// Stands in for a mediation SDK on a desktop or in a test: ads are
// available as the options say, an interstitial or rewarded video is a
// full-screen overlay that closes by itself after its time on the real
// clock (so it closes while the game's time scale is 0), the banner loads
// after a delay and shows as a strip at the bottom. Progression and ad
// events are appended as JSON lines to the analytics file.
//
// Without valid settings the SDK is not initialised, as a real one would
// not be: no ad is available and the banner does not load. Analytics lines
// are still written, so nothing the game reports is lost.
class LocalAdsSdk : public AdsSdk {
 public:
  using Clock = std::function<double()>;  // real seconds

  // Without a data folder the analytics file is written at once, by a writer of its own.
  LocalAdsSdk(std::optional<AdsSettings> settings, std::filesystem::path analyticsFile, Clock clock,
              DataFolder* folder = nullptr);
  ~LocalAdsSdk() override;

  bool initialised() const { return initialised_; }
  LocalAdsOptions& options() { return options_; }
  const AdOverlay& overlay() const { return overlay_; }
  const AdBanner& banner() const { return banner_; }
  // Closes the overlay now, as its close button would.
  void CloseAd();

  bool IsInterstitialAvailable() override;
  bool IsRewardedVideoAvailable() override;
  void ShowInterstitial(const std::string& placementName, const std::string& placementId) override;
  void ShowRewardedVideo(const std::string& placementName, const std::string& placementId) override;
  void LoadBanner(Color background) override;
  void ShowBanner() override;
  void HideBanner() override;
  void ProgressionEvent(ProgressionStatus status, const std::string& name, int score) override;
  void Update() override;

 private:
  using Event = Callback<const AdInfo&> AdsSdk::*;

  void Show(AdKind kind, float seconds, const std::string& placementName, const std::string& placementId);
  void Raise(Event event, const AdInfo& info);
  void Close();

  bool initialised_;
  LocalAdsOptions options_;
  AnalyticsLog analytics_;
  // Made once with its members: an event sets their values in place, so the
  // frame that ends a level reports it without allocating.
  std::unique_ptr<nlohmann::json> progression_;
  Clock clock_;
  AdOverlay overlay_;
  AdInfo showing_;
  double closesAt_ = 0.0;
  AdBanner banner_;
  double bannerLoadsAt_ = 0.0;
  bool bannerPending_ = false;
  std::deque<std::pair<Event, AdInfo>> queued_;
};

}  // namespace engine
