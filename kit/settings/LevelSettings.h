#pragma once
#include <string>
#include <vector>

#include "kit/settings/LevelProgressionType.h"
#include "kit/settings/LevelType.h"
#include "kit/settings/SubLevel.h"
#include "kit/settings/WorldLevel.h"
#include "platform/scene/DataAsset.h"

namespace ZIDIV {

/// The levels, plain or grouped into worlds, and the rule that picks the
/// current one from the saved level number (progression.level, read at each
/// call, never changed here). Call CheckHasLevels first: the other
/// operations branch on the kind it derives.
///
/// Worlds are laid end to end and the whole sequence repeats, so the world
/// number keeps growing while the world index comes round again. With no
/// level at all the operations answer the first world, its first step,
/// world number 1, no template and Normal.
class LevelSettings : public engine::DataAsset {
 public:
  int forceLevel = -1;
  LevelProgressionType levelProgressionTypeOnStartScreen = LevelProgressionType::None;
  LevelProgressionType levelProgressionTypeOnGameplay = LevelProgressionType::None;
  LevelProgressionType levelProgressionType = LevelProgressionType::None;
  bool hasChangingBackgrounds = false;
  std::vector<SubLevel> simpleLevels;
  std::vector<WorldLevel> worldLevels;
  std::vector<std::string> worldEnvironmentSprites;  ///< sprite names

  bool CheckHasLevels();
  engine::PrefabRef GetLevel() const;
  LevelType GetCurrentLevelType() const;
  LevelType GetLevelTypeOnStepLevel(int i) const;
  int GetCurrentWorldIndex() const;
  int GetCurrentStepLevelWorldIndex() const;
  int GetCurrentWorldNumber() const;

 private:
  struct Place {
    int worldIndex = 0;
    int stepIndex = 0;
    int worldNumber = 1;
  };
  bool worldMode() const { return levelProgressionType == LevelProgressionType::Step; }
  Place CurrentPlace() const;
  const SubLevel* CurrentLevel() const;
};

}  // namespace ZIDIV
