/*
 * Plays the part of an ad service with a clock and a few flags. A show request fills the overlay,
 * sets its closing time and queues the opening event; Update later delivers what is queued, counts
 * the overlay down, closes it when due and completes a pending banner load. Without regular Update
 * calls no ad closes and no banner loads. Ad events go through Raise, which writes an analytics
 * line before it calls subscribers, while progression events are written and sent at once.
 */
#include "platform/packages/ads/LocalAdsSdk.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace engine {
namespace {

const char* TypeName(AdKind kind) { return kind == AdKind::Interstitial ? "interstitial" : "rewarded_video"; }

// Pointers to members cannot be switched on, hence the chain. Whatever matches none of the tests
// is named as the banner's event, so a new event needs a test of its own.
const char* EventName(Callback<const AdInfo&> AdsSdk::*event) {
  if (event == &AdsSdk::interstitialShown) return "interstitial_shown";
  if (event == &AdsSdk::interstitialClosed) return "interstitial_closed";
  if (event == &AdsSdk::rewardedVideoStarted) return "rewarded_video_started";
  if (event == &AdsSdk::rewardedVideoRewarded) return "rewarded_video_rewarded";
  if (event == &AdsSdk::rewardedVideoClosed) return "rewarded_video_closed";
  return "banner_loaded";
}

}  // namespace

// The log can be neither copied nor moved; both arms of the conditional are temporaries, so it is
// built in place. The record's 0.0 and 0 fix the number types that ProgressionEvent later asks for
// by reference.
LocalAdsSdk::LocalAdsSdk(std::optional<AdsSettings> settings, std::filesystem::path analyticsFile, Clock clock,
                         DataFolder* folder)
    : initialised_(settings.has_value()),
      options_(settings ? settings->local : LocalAdsOptions{}),
      analytics_(folder ? AnalyticsLog(std::move(analyticsFile), *folder) : AnalyticsLog(std::move(analyticsFile))),
      progression_(std::make_unique<nlohmann::json>(nlohmann::json{
          {"time", 0.0}, {"kind", "progression"}, {"status", ""}, {"name", ""}, {"score", 0}})),
      clock_(std::move(clock)) {
  banner_.height = options_.bannerHeight;
  (*progression_)["status"].get_ref<std::string&>().reserve(32);
  (*progression_)["name"].get_ref<std::string&>().reserve(64);
}

LocalAdsSdk::~LocalAdsSdk() = default;

// An ad on screen makes both kinds unavailable, so two overlays never overlap.
bool LocalAdsSdk::IsInterstitialAvailable() {
  return initialised_ && options_.interstitialAvailable && !overlay_.visible;
}

bool LocalAdsSdk::IsRewardedVideoAvailable() { return initialised_ && options_.rewardedAvailable && !overlay_.visible; }

void LocalAdsSdk::ShowInterstitial(const std::string& placementName, const std::string& placementId) {
  if (!IsInterstitialAvailable()) {
    Log::Warning("ads: no interstitial to show for '" + placementName + "'");
    return;
  }
  Show(AdKind::Interstitial, options_.interstitialSeconds, placementName, placementId);
}

void LocalAdsSdk::ShowRewardedVideo(const std::string& placementName, const std::string& placementId) {
  if (!IsRewardedVideoAvailable()) {
    Log::Warning("ads: no rewarded video to show for '" + placementName + "'");
    return;
  }
  Show(AdKind::RewardedVideo, options_.rewardedSeconds, placementName, placementId);
}

void LocalAdsSdk::Show(AdKind kind, float seconds, const std::string& placementName,
                       const std::string& placementId) {
  overlay_ = AdOverlay{true, kind, seconds, placementName};
  showing_ = AdInfo{placementId, TypeName(kind), placementName};
  // At clock 100 a 5 second ad is due to close at 105.
  closesAt_ = clock_() + seconds;
  // Like a real SDK, the opening is reported on the main thread at the next update.
  queued_.emplace_back(kind == AdKind::Interstitial ? &AdsSdk::interstitialShown : &AdsSdk::rewardedVideoStarted,
                       showing_);
}

// Only brings the closing time forward: the next Update closes the ad and raises the same events
// as if its time had run out.
void LocalAdsSdk::CloseAd() {
  if (overlay_.visible) closesAt_ = clock_();
}

void LocalAdsSdk::LoadBanner(Color background) {
  if (!initialised_) {
    Log::Warning("ads: banner not loaded: the SDK has no settings");
    return;
  }
  banner_.requested = true;
  banner_.background = background;
  // A loaded banner takes the new background without loading again. A repeat call while one is
  // pending restarts the delay: with 1 second, calls at 10 and 10.5 make it due at 11.5.
  bannerPending_ = options_.bannerLoads && !banner_.loaded;
  bannerLoadsAt_ = clock_() + options_.bannerLoadSeconds;
}

void LocalAdsSdk::ShowBanner() {
  if (!banner_.loaded) {
    Log::Warning("ads: banner shown before it loaded; ignored");
    return;
  }
  banner_.visible = true;
}

void LocalAdsSdk::HideBanner() { banner_.visible = false; }

void LocalAdsSdk::ProgressionEvent(ProgressionStatus status, const std::string& name, int score) {
  // get_ref throws unless the stored type is exactly the one asked for, so these members must keep
  // the types they were made with.
  nlohmann::json& record = *progression_;
  // find, not [], which makes a member's node before it looks.
  record.find("time")->get_ref<nlohmann::json::number_float_t&>() = clock_();
  record.find("status")->get_ref<std::string&>() = ToString(status);
  record.find("name")->get_ref<std::string&>() = name;
  record.find("score")->get_ref<nlohmann::json::number_integer_t&>() = score;
  // The result is not looked at: subscribers hear of the event even when its line could not be
  // written.
  analytics_.Append(record);
  progressionSent.Invoke(status, name, score);
}

void LocalAdsSdk::Update() {
  // Handlers may show another ad; that one's events wait for the next update.
  // Only when some are due: even an empty queue allocates when made.
  if (!queued_.empty()) {
    std::deque<std::pair<Event, AdInfo>> due;
    // Emptying the queue before any handler runs lets a handler queue events without disturbing
    // this loop.
    due.swap(queued_);
    for (const auto& [event, info] : due) Raise(event, info);
  }

  const double now = clock_();
  if (overlay_.visible) {
    // Due at 105, an ad has 1.5 seconds left at 103.5, and at 106 it reads 0 and closes. Queued
    // events went out above, so an opening is reported before its closing.
    overlay_.remaining = static_cast<float>(std::max(0.0, closesAt_ - now));
    if (now >= closesAt_) Close();
  }
  if (bannerPending_ && now >= bannerLoadsAt_) {
    bannerPending_ = false;
    // Set before the event, so a handler may call ShowBanner straight away.
    banner_.loaded = true;
    Raise(&AdsSdk::bannerLoaded, AdInfo{"", "banner", ""});
  }
}

void LocalAdsSdk::Close() {
  // Copied first, and the overlay cleared before the events, because a handler may show another ad
  // at once and overwrite both. The reward is raised ahead of the closing.
  const AdInfo info = showing_;
  const AdKind kind = overlay_.kind;
  overlay_ = AdOverlay{};
  if (kind == AdKind::RewardedVideo) {
    Raise(&AdsSdk::rewardedVideoRewarded, info);
    Raise(&AdsSdk::rewardedVideoClosed, info);
  } else {
    Raise(&AdsSdk::interstitialClosed, info);
  }
}

void LocalAdsSdk::Raise(Event event, const AdInfo& info) {
  analytics_.Append({{"time", clock_()}, {"kind", "ad"}, {"event", EventName(event)}, {"placement", info.placementType}});
  (this->*event).Invoke(info);
}

}  // namespace engine
