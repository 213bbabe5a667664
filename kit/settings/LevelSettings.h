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
  int forceLevel = -1;  ///<  a debug value for the designer; no operation reads it
  LevelProgressionType levelProgressionTypeOnStartScreen = LevelProgressionType::None;  ///<  the progression display wanted on the start screen
  LevelProgressionType levelProgressionTypeOnGameplay = LevelProgressionType::None;  ///<  the progression display wanted during play
  LevelProgressionType levelProgressionType = LevelProgressionType::None;  ///<  the kind in effect, derived by CheckHasLevels
  bool hasChangingBackgrounds = false;  ///<  carried for the designer; no operation reads it
  std::vector<SubLevel> simpleLevels;  ///<  the levels when they are not grouped into worlds
  std::vector<WorldLevel> worldLevels;  ///<  the worlds, in play order
  std::vector<std::string> worldEnvironmentSprites;  ///< sprite names

  /// Derives levelProgressionType: Step when either wanted display is Step,
  /// else the start screen's, else the gameplay's, else Bar. Then tells
  /// whether there is a level to play: a first world with a level for Step,
  /// a simple level for Bar.
  bool CheckHasLevels();
  /// The current level's template (null with no level).
  engine::PrefabRef GetLevel() const;
  /// The current level's type.
  LevelType GetCurrentLevelType() const;
  /// In world mode, the type of the i-th level of the current world; otherwise the current level's type.
  LevelType GetLevelTypeOnStepLevel(int i) const;
  /// 0-based index of the current world in worldLevels.
  int GetCurrentWorldIndex() const;
  /// 0-based index of the current level inside its world.
  int GetCurrentStepLevelWorldIndex() const;
  /// 1-based world number, which keeps growing when the worlds come round again.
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
