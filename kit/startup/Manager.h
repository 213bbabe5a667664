#pragma once
#include <string>

#include "kit/startup/SdkSettings.h"

namespace ZIDIV::SDKs {

/// The kit's start-up facade over the outside SDKs; their calls are empty here.
class Manager {
 public:
  Manager() = delete;

  /// The attribution SDK's app key, as the build's SDK settings give it.
  static const std::string& tenjinIdentifier() { return tenjinIdentifier_; }

  static void Initialize();
  static void InitializeGameAnalytics();
  static void InitializeFacebook();
  static void InitializeTenjin();
  static bool CallCrossPromoSuccesfully();

 private:
  friend class ZIDIV::SdkSettings;
  static inline std::string tenjinIdentifier_ = SdkSettings{}.tenjinIdentifier;
};

}  // namespace ZIDIV::SDKs
