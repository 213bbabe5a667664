#pragma once
#include <string>

#include "platform/scene/DataAsset.h"

namespace engine {

// A level the loading framework can load: the scene it opens. Games derive
// from it to carry their own per-level values.
class LevelDescription : public DataAsset {
 public:
  std::string sceneName;
};

}  // namespace engine
