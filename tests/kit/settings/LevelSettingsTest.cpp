/*
 * Checks how LevelSettings turns the saved level number into a level, its type and its world.
 * CheckHasLevels comes first, because it works out levelProgressionType, which decides whether the
 * simple list or the worlds are used. The lookups then read the level from the static
 * SaveManager::saveContainer, so a test sets it through AtLevel before asking. Both modes start
 * over when the levels run out.
 */
#include "kit/settings/LevelSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "kit/save/SaveManager.h"

namespace ZIDIV {
namespace {

using Type = LevelProgressionType;

// The prefab's build function does nothing, as these tests compare only names and types.
SubLevel Named(const std::string& name, LevelType type = LevelType::Normal) {
  return SubLevel{engine::MakePrefab(name, [](engine::GameObject&) {}), type};
}

// Worlds of the given sizes; level j of world w is named "w<w>l<j>".
std::vector<WorldLevel> Worlds(std::initializer_list<int> sizes) {
  // A world is added after its levels are named, so worlds.size() is its own index meanwhile.
  // Worlds({3, 2}) gives w0l0 to w0l2, then w1l0 and w1l1; a size of 0 gives a world without
  // levels.
  std::vector<WorldLevel> worlds;
  for (int size : sizes) {
    WorldLevel world;
    for (int j = 0; j < size; ++j)
      world.subLevels.push_back(Named("w" + std::to_string(worlds.size()) + "l" + std::to_string(j)));
    worlds.push_back(world);
  }
  return worlds;
}

// The record is reset on both sides of a test, since it is static and a level left in it would
// change the answers of whichever test runs next.
class LevelSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { SaveManager::saveContainer = SaveContainer{}; }
  void TearDown() override { SaveManager::saveContainer = SaveContainer{}; }
  static void AtLevel(int level) { SaveManager::saveContainer.progression.level = level; }
  static std::string LevelName(const LevelSettings& settings) {
    engine::PrefabRef level = settings.GetLevel();
    return level ? level->name : "none";
  }
};

// Step on either screen makes the kind Step; otherwise it is Bar, even when both are None. Bar
// counts only the simple list and Step only the worlds. In the last row the empty first world
// gives false although the second has two levels.
TEST_F(LevelSettingsTest, CheckHasLevelsDerivesTheKindAndTellsWhetherThereIsALevel) {
  const struct {
    Type onStart, onGameplay;
    int simpleCount;
    std::vector<WorldLevel> worlds;
    Type effective;
    bool hasLevels;
  } cases[] = {
      {Type::None, Type::None, 0, Worlds({3}), Type::Bar, false},
      {Type::None, Type::None, 2, {}, Type::Bar, true},
      {Type::Bar, Type::None, 1, {}, Type::Bar, true},
      {Type::None, Type::Bar, 0, Worlds({1}), Type::Bar, false},
      {Type::Bar, Type::Step, 0, Worlds({3, 2}), Type::Step, true},
      {Type::Step, Type::None, 4, {}, Type::Step, false},
      {Type::None, Type::Step, 4, Worlds({0, 2}), Type::Step, false},
  };
  for (const auto& c : cases) {
    LevelSettings settings;
    settings.levelProgressionTypeOnStartScreen = c.onStart;
    settings.levelProgressionTypeOnGameplay = c.onGameplay;
    for (int i = 0; i < c.simpleCount; ++i) settings.simpleLevels.push_back(Named("s" + std::to_string(i)));
    settings.worldLevels = c.worlds;
    const std::string label = std::to_string(int(c.onStart)) + "/" + std::to_string(int(c.onGameplay));
    // This call also sets levelProgressionType, so it has to come before the check of the kind.
    EXPECT_EQ(settings.CheckHasLevels(), c.hasLevels) << label;
    EXPECT_EQ(settings.levelProgressionType, c.effective) << label;
  }
}

// Levels count from 1 and those below 1 act as 1. With worlds of 3 and 2, level 10 is index 9: one
// full round of 5 and 4 left over, so world index 1, step 1. The world number keeps counting over
// rounds: 1 * 2 + 1 + 1 = 4. Empty worlds hold no level but still count in the number, so {0, 2}
// at level 1 is world number 2.
TEST_F(LevelSettingsTest, WorldModeWalksTheWorldsEndToEndAndRepeatsThem) {
  const struct {
    std::vector<WorldLevel> worlds;
    int level;
    int worldIndex, stepIndex, worldNumber;
    const char* levelName;
  } cases[] = {
      {Worlds({3, 2}), 1, 0, 0, 1, "w0l0"},
      {Worlds({3, 2}), 3, 0, 2, 1, "w0l2"},
      {Worlds({3, 2}), 4, 1, 0, 2, "w1l0"},
      {Worlds({3, 2}), 5, 1, 1, 2, "w1l1"},
      {Worlds({3, 2}), 6, 0, 0, 3, "w0l0"},
      {Worlds({3, 2}), 10, 1, 1, 4, "w1l1"},
      {Worlds({3, 2}), 11, 0, 0, 5, "w0l0"},
      {Worlds({3, 2}), INT_MAX, 0, 1, 858'993'459, "w0l1"},
      {Worlds({3, 2}), 0, 0, 0, 1, "w0l0"},
      {Worlds({3, 2}), -4, 0, 0, 1, "w0l0"},
      {Worlds({0, 2}), 1, 1, 0, 2, "w1l0"},
      {Worlds({0, 2}), 3, 1, 0, 4, "w1l0"},
      {Worlds({2, 0, 1}), 3, 2, 0, 3, "w2l0"},
      {Worlds({2, 0, 1}), 4, 0, 0, 4, "w0l0"},
      // No level at all: the first place, and no template.
      {Worlds({0, 0}), 7, 0, 0, 1, "none"},
      {{}, 7, 0, 0, 1, "none"},
  };
  for (const auto& c : cases) {
    LevelSettings settings;
    settings.levelProgressionTypeOnGameplay = Type::Step;
    settings.worldLevels = c.worlds;
    // Called to set the kind; the result is ignored because some rows have an empty first world or
    // no levels and must still give an answer.
    settings.CheckHasLevels();
    AtLevel(c.level);
    const std::string label = "L=" + std::to_string(c.level) + " worlds=" + std::to_string(c.worlds.size());
    EXPECT_EQ(settings.GetCurrentWorldIndex(), c.worldIndex) << label;
    EXPECT_EQ(settings.GetCurrentStepLevelWorldIndex(), c.stepIndex) << label;
    EXPECT_EQ(settings.GetCurrentWorldNumber(), c.worldNumber) << label;
    EXPECT_EQ(LevelName(settings), c.levelName) << label;
  }
}

TEST_F(LevelSettingsTest, SimpleModeRepeatsTheListWhateverTheWorlds) {
  LevelSettings settings;
  for (int i = 0; i < 5; ++i) settings.simpleLevels.push_back(Named("s" + std::to_string(i)));
  settings.worldLevels = Worlds({3, 2});
  ASSERT_TRUE(settings.CheckHasLevels());
  // With five levels, level 12 is index 11 % 5 = 1, hence s1. Zero and -3 fall back to the first
  // level.
  const std::pair<int, const char*> cases[] = {{1, "s0"}, {3, "s2"}, {5, "s4"}, {6, "s0"},
                                               {12, "s1"}, {0, "s0"}, {-3, "s0"}};
  for (const auto& [level, name] : cases) {
    AtLevel(level);
    EXPECT_EQ(LevelName(settings), name) << "L=" << level;
  }
  // Emptied after the check, so the lookups themselves must cope with a list of length 0, where a
  // remainder by the length would be undefined.
  settings.simpleLevels.clear();
  EXPECT_EQ(LevelName(settings), "none");
  EXPECT_EQ(settings.GetCurrentLevelType(), LevelType::Normal);
}

TEST_F(LevelSettingsTest, LevelTypesOfTheCurrentLevelAndOfTheStepsOfItsWorld) {
  LevelSettings settings;
  settings.levelProgressionTypeOnStartScreen = Type::Step;
  settings.worldLevels = Worlds({3, 2});
  settings.worldLevels[1].subLevels[0].levelType = LevelType::Bonus;
  settings.worldLevels[1].subLevels[1].levelType = LevelType::Boss;
  ASSERT_TRUE(settings.CheckHasLevels());
  // Level 4 follows the three levels of the first world, so it is step 0 of the second. The step
  // arguments below count within that world.
  AtLevel(4);
  EXPECT_EQ(settings.GetCurrentLevelType(), LevelType::Bonus);
  EXPECT_EQ(settings.GetLevelTypeOnStepLevel(0), LevelType::Bonus);
  EXPECT_EQ(settings.GetLevelTypeOnStepLevel(1), LevelType::Boss);
  EXPECT_EQ(settings.GetLevelTypeOnStepLevel(7), LevelType::Normal);  // no such step: warned, Normal
  AtLevel(5);
  EXPECT_EQ(settings.GetCurrentLevelType(), LevelType::Boss);

  // Both kinds are left at their defaults, which gives the simple list. Level 2 is therefore "b",
  // the Boss.
  LevelSettings simple;
  simple.simpleLevels = {Named("a"), Named("b", LevelType::Boss), Named("c")};
  ASSERT_TRUE(simple.CheckHasLevels());
  AtLevel(2);
  EXPECT_EQ(simple.GetLevelTypeOnStepLevel(2), LevelType::Boss);  // the argument plays no part
  EXPECT_EQ(simple.GetLevelTypeOnStepLevel(0), LevelType::Boss);
}

}  // namespace
}  // namespace ZIDIV
