/*
 * Plays single levels with the bot that imitates a person, without menus, and compares the results
 * and the traces kept in memory. PlayLevel builds a new session each time, so runs share only what
 * their options and settings have in common.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/GameSession.h"
#include "platform/events/EventTrace.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/support/SceneFixture.h"

namespace {

RunnerOptions HumanOptions(const std::string& tag, std::uint32_t seed) {
  RunnerOptions o;
  o.headless = true;
  o.seed = seed;
  o.dataDir = testing_support::MakeTempDir(tag).string();
  o.maxLevelSeconds = 300;
  o.flow = false;
  o.bot = o.humanBot = true;
  return o;
}

struct Played {
  GameSession::Result result;
  std::vector<std::string> trace;
};

// The level number, the bot settings and the in-memory trace must all be set before the level is
// played. The lines are copied into the result, as the session ends with this function.
Played PlayLevel(RunnerOptions o, int levelIndex, const GameConfig::HumanBot* settings = nullptr) {
  GameSession session(o);
  session.world().prefs().SetInt("CurrentLevelID", levelIndex);
  if (settings) session.UseHumanBot(*settings);
  session.world().service<engine::EventTrace>().KeepInMemory(true);
  const GameSession::Result result = session.PlayLevel();
  return {result, session.world().service<engine::EventTrace>().lines()};
}

// Each run has its own data directory, so the seed is the only setting that differs between the
// second and third runs.
TEST(HumanBot, TheSameSeedPlaysTheSameGameAndAnotherSeedAnother) {
  const Played first = PlayLevel(HumanOptions("human-a", 7), 0);
  const Played again = PlayLevel(HumanOptions("human-b", 7), 0);
  const Played other = PlayLevel(HumanOptions("human-c", 8), 0);
  ASSERT_GT(first.trace.size(), 50u);
  EXPECT_EQ(first.trace, again.trace);
  EXPECT_NE(first.trace, other.trace);
}

TEST(HumanBot, WithoutReactionTimeOrAimErrorItWinsWhatThePerfectBotWins) {
  GameConfig::HumanBot sharp;
  sharp.reactionTime = 0;
  sharp.aimError = 0;
  sharp.looksPerSecond = 60;
  sharp.dragSpeed = 1e5f;
  sharp.liftsPerSecond = 0;
  for (int level : {0, 2, 4}) {
    RunnerOptions perfect = HumanOptions("perfect", 3);
    // Turning off only humanBot leaves the plain bot on, which sets the result to reach.
    perfect.humanBot = false;
    const Played reference = PlayLevel(perfect, level);
    const Played human = PlayLevel(HumanOptions("sharp", 3), level, &sharp);
    EXPECT_EQ(reference.result, GameSession::Result::Won) << "level index " << level;
    EXPECT_EQ(human.result, reference.result) << "level index " << level;
  }
}

}  // namespace
