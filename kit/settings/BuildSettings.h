#pragma once
#include <string>

#include "platform/scene/DataAsset.h"

namespace ZIDIV {

/// Who the build is and how fast it wants to run.
class BuildSettings : public engine::DataAsset {
 public:
  std::string gameIcon;  ///< texture name; none by default
  std::string gameName = "Write Name Here";
  std::string companyName = "Tarvo Games";
  std::string bundleID = "com.TarvoGames.WriteNameHere";
  std::string gameVersion = "0.1";
  int targetFPS = 60;
};

}  // namespace ZIDIV
