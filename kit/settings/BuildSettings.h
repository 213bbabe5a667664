#pragma once
#include <string>

#include "platform/scene/DataAsset.h"

namespace ZIDIV {

/// Who the build is and how fast it wants to run.
class BuildSettings : public engine::DataAsset {
 public:
  std::string gameIcon;  ///< texture name; none by default
  std::string gameName = "Write Name Here";  ///<  the title the start screen shows
  std::string companyName = "Tarvo Games";  ///<  carried for the build; nothing reads it
  std::string bundleID = "com.TarvoGames.WriteNameHere";  ///<  carried for the build; nothing reads it
  std::string gameVersion = "0.1";  ///<  carried for the build; nothing reads it
  int targetFPS = 60;  ///<  the target frame rate the Loader sets on its first frame
};

}  // namespace ZIDIV
