#pragma once
#include "kit/settings/LevelType.h"
#include "platform/scene/Prefab.h"

namespace ZIDIV {

/// One playable level: the template of the game's Level object and its kind.
class SubLevel {
 public:
  engine::PrefabRef level;
  LevelType levelType = LevelType::Normal;
};

}  // namespace ZIDIV
