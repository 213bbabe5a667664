#pragma once
#include <memory>

#include "platform/core/System.h"
#include "platform/packages/ads/AdsSdk.h"

namespace engine {

class LocalAdsSdk;

// Holds the world's ad and analytics SDK and pumps its events on the main
// thread once a frame. Unless another SDK is installed, it is the local
// stand-in, configured from "sdk.json" in the content folder, writing its
// analytics file in the data folder.
class AdsService : public System {
 public:
  explicit AdsService(World& world);
  ~AdsService() override;

  AdsSdk& sdk();
  // The local stand-in, or null when another SDK is installed.
  LocalAdsSdk* local();
  void Install(std::unique_ptr<AdsSdk> sdk);

  void Frame() override;

 private:
  std::unique_ptr<AdsSdk> sdk_;
};

}  // namespace engine
