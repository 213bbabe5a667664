// Warm play allocates nothing: this program counts every heap allocation (the
// benchmark's counter replaces the allocator), so it runs on its own.
// ZA_ALLOCATION_STACKS=<file> writes where a counted frame allocated.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/runner/GameSession.h"
#include "bench/AllocationCounter.h"
#include "combat/levels/Level.h"
#include "combat/levels/LevelManager.h"
#include "combat/weapon/Weapon.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/support/SceneFixture.h"

namespace {

TEST(WarmPlay, TheCounterSeesTheFramesThreadAllocate) {
  const std::size_t before = bench::ThreadAllocationCount();
  auto made = std::make_unique<std::string>(100, 'x');
  EXPECT_GE(bench::ThreadAllocationCount() - before, 2u) << "the string and its text";
}

struct Played {
  int frames = 0;
  std::size_t allocations = 0;
  int framesAllocating = 0;
};

// The bot plays `level` from its load; frames after its first second count, for `seconds` of play at most.
Played BotPlays(int level, float seconds) {
  engine::Log::SetQuiet(true);
  RunnerOptions o;
  o.headless = true;
  o.bot = true;
  o.seed = 5;
  o.flow = false;
  o.dataDir = testing_support::MakeTempDir("warm-play-" + std::to_string(level)).string();
  GameSession session(o);
  session.world().prefs().SetInt("CurrentLevelID", level - 1);
  session.EnterLevel();
  bool over = false;
  session.scene().levelManager->currentLevelInstance->OnWin.AddListener([&over] { over = true; });
  session.scene().weapon->onPlayerDeath.AddListener([&over] { over = true; });
  const int perSecond = static_cast<int>(1.f / o.frameTime);
  for (int frame = 0; !over && frame < perSecond; ++frame) session.Frame();
  Played played;
  for (; !over && played.frames < static_cast<int>(seconds * static_cast<float>(perSecond)); ++played.frames) {
    const std::size_t before = bench::ThreadAllocationCount();
    bench::RecordAllocationStacks(true);
    session.Frame();
    bench::RecordAllocationStacks(false);
    const std::size_t made = bench::ThreadAllocationCount() - before;
    played.allocations += made;
    played.framesAllocating += made > 0;
  }
  return played;
}

TEST(WarmPlay, AfterALevelsFirstSecondTheBotsFramesAllocateNothing) {
  for (const int level : {1, 5}) {
    const Played played = BotPlays(level, 12.f);
    EXPECT_GT(played.frames, 300) << "level " << level << " was played";
    EXPECT_EQ(played.allocations, 0u) << "level " << level << ": " << played.framesAllocating << " of "
                                      << played.frames << " frames allocated";
  }
}

}  // namespace
