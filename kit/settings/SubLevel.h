#pragma once
#include "kit/settings/LevelType.h"
#include "platform/scene/Prefab.h"

namespace ZIDIV {

/// One playable level: the template of the game's Level object and its kind.
class SubLevel {
 public:
  engine::PrefabRef level;  ///<  the level's template
  LevelType levelType = LevelType::Normal;  ///<  its kind
};

}  // namespace ZIDIV
