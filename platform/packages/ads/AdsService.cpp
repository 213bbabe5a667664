/*
 * Makes the ad SDK on first demand, through sdk() or local(), unless Install has supplied one;
 * Frame pumps whichever is held and creates none.
 */
#include "platform/packages/ads/AdsService.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/ads/LocalAdsSdk.h"

namespace engine {

AdsService::AdsService(World& world) : System(world) {}

AdsService::~AdsService() = default;

AdsSdk& AdsService::sdk() {
  if (!sdk_) {
    // Made on first use, so a world that never shows an ad never reads the file.
    World& w = world();
    std::string error;
    auto settings = AdsSettings::Load(w.app().contentPath() / "sdk.json", &error);
    if (!settings) Log::Error("ads: no ads this run: " + error);
    else for (const std::string& warning : settings->warnings) Log::Warning(warning);
    // Taken before settings is moved into the SDK below; a failed load falls back to the default
    // file name.
    const std::string file = settings ? settings->analyticsFile : AdsSettings{}.analyticsFile;
    const Time& time = w.time();
    sdk_ = std::make_unique<LocalAdsSdk>(std::move(settings), w.app().persistentDataPath() / file,
                                         [&time] { return time.realtimeSinceStartup(); }, &w.dataFolder());
  }
  return *sdk_;
}

LocalAdsSdk* AdsService::local() { return dynamic_cast<LocalAdsSdk*>(&sdk()); }

void AdsService::Install(std::unique_ptr<AdsSdk> sdk) {
  // Null is ignored. Otherwise the earlier SDK is destroyed with its event callbacks, so don't
  // keep references from sdk() across this.
  if (sdk) sdk_ = std::move(sdk);
}

void AdsService::Frame() {
  if (sdk_) sdk_->Update();
}

}  // namespace engine
