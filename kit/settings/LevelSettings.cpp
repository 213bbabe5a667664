/*
 * Turns the saved level number into a level by modular arithmetic, over either the simple list or
 * the worlds laid end to end. CheckHasLevels must run first, since worldMode reads the kind it
 * stores. The world queries go through CurrentPlace and the level queries through CurrentLevel,
 * each computed afresh, so a change to the saved number shows at the next call.
 */
#include "kit/settings/LevelSettings.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "kit/save/SaveManager.h"
#include "platform/core/Log.h"

namespace ZIDIV {
namespace {

// n = L - 1; a level number below 1 counts as the first level.
std::int64_t LevelsPassed() {
  // Widened before the subtraction, so even the lowest int cannot overflow.
  return std::max<std::int64_t>(0, std::int64_t{SaveManager::saveContainer.progression.level} - 1);
}

int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::min<std::int64_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace

bool LevelSettings::CheckHasLevels() {
  const LevelProgressionType start = levelProgressionTypeOnStartScreen;
  const LevelProgressionType gameplay = levelProgressionTypeOnGameplay;
  if (start == LevelProgressionType::Step || gameplay == LevelProgressionType::Step) {
    levelProgressionType = LevelProgressionType::Step;
  } else if (start != LevelProgressionType::None) {
    levelProgressionType = start;
  } else if (gameplay != LevelProgressionType::None) {
    levelProgressionType = gameplay;
  } else {
    levelProgressionType = LevelProgressionType::Bar;
  }
  switch (levelProgressionType) {
    case LevelProgressionType::Step: return !worldLevels.empty() && !worldLevels.front().subLevels.empty();
    case LevelProgressionType::Bar: return !simpleLevels.empty();
    // Not reached with None, since the chain above ends in Bar.
    default: return false;
  }
}

// The walk through the worlds end to end, whole rounds of the sequence
// skipped in one step so a high level number costs no more than a low one.
LevelSettings::Place LevelSettings::CurrentPlace() const {
  // With worlds of 3 and 2 levels and saved level 9, n is 8 and total 5, so remaining is 3 and
  // number starts at 1 + 1 * 2 = 3. The first world takes 3 off and raises number to 4; the second
  // then matches with world index 1, step 0, world number 4. A world without levels is passed over
  // but still counts in the number.
  std::int64_t total = 0;
  for (const WorldLevel& world : worldLevels) total += static_cast<std::int64_t>(world.subLevels.size());
  if (total == 0) return {};

  const std::int64_t n = LevelsPassed();
  const std::int64_t worlds = static_cast<std::int64_t>(worldLevels.size());
  std::int64_t remaining = n % total;
  std::int64_t number = 1 + (n / total) * worlds;
  for (std::size_t w = 0; w < worldLevels.size(); ++w, ++number) {
    const auto count = static_cast<std::int64_t>(worldLevels[w].subLevels.size());
    if (remaining < count) return {static_cast<int>(w), static_cast<int>(remaining), ClampToInt(number)};
    remaining -= count;
  }
  return {};  // not reached: remaining < total
}

const SubLevel* LevelSettings::CurrentLevel() const {
  if (!worldMode()) {
    if (simpleLevels.empty()) return nullptr;
    // With three simple levels, saved level 5 gives 4 % 3 = 1, the second entry.
    return &simpleLevels[static_cast<std::size_t>(LevelsPassed() % static_cast<std::int64_t>(simpleLevels.size()))];
  }
  // Without any level the place is all defaults, index 0 included, so the two empty checks must
  // come before the indexing.
  const Place place = CurrentPlace();
  if (worldLevels.empty()) return nullptr;
  const auto& subLevels = worldLevels[static_cast<std::size_t>(place.worldIndex)].subLevels;
  if (subLevels.empty()) return nullptr;
  return &subLevels[static_cast<std::size_t>(place.stepIndex)];
}

engine::PrefabRef LevelSettings::GetLevel() const {
  const SubLevel* current = CurrentLevel();
  return current ? current->level : nullptr;
}

LevelType LevelSettings::GetCurrentLevelType() const {
  const SubLevel* current = CurrentLevel();
  return current ? current->levelType : LevelType::Normal;
}

LevelType LevelSettings::GetLevelTypeOnStepLevel(int i) const {
  if (!worldMode()) return GetCurrentLevelType();
  if (worldLevels.empty()) return LevelType::Normal;
  const auto& subLevels = worldLevels[static_cast<std::size_t>(CurrentPlace().worldIndex)].subLevels;
  // The sign is tested first, because a negative i cast to size_t would become a huge index.
  if (i < 0 || static_cast<std::size_t>(i) >= subLevels.size()) {
    engine::Log::Warning("LevelSettings: the current world has no step " + std::to_string(i));
    return LevelType::Normal;
  }
  return subLevels[static_cast<std::size_t>(i)].levelType;
}

int LevelSettings::GetCurrentWorldIndex() const { return CurrentPlace().worldIndex; }

int LevelSettings::GetCurrentStepLevelWorldIndex() const { return CurrentPlace().stepIndex; }

int LevelSettings::GetCurrentWorldNumber() const { return CurrentPlace().worldNumber; }

}  // namespace ZIDIV
