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

  /// Would start every SDK; does nothing here.
  static void Initialize();
  /// Would start the analytics SDK; does nothing here.
  static void InitializeGameAnalytics();
  /// Would start the social SDK; does nothing here.
  static void InitializeFacebook();
  /// Would start the attribution SDK with tenjinIdentifier; does nothing here.
  static void InitializeTenjin();
  /// Whether a cross-promotion could be shown: always false here.
  static bool CallCrossPromoSuccesfully();

 private:
  friend class ZIDIV::SdkSettings;
  static inline std::string tenjinIdentifier_ = SdkSettings{}.tenjinIdentifier;
};

}  // namespace ZIDIV::SDKs
