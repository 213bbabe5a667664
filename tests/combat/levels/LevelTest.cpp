/*
 * Kills zombies directly and steps time to check when a wave counts as finished, when the next one
 * starts and how often OnWin is raised. A wave ends in two steps that the tests keep apart: its
 * finished flag goes up with its last kill, and its report raises nbWavesFinished half a second
 * later. The closing tests start from a stored level number, win, and check which number is stored
 * next and that a level is built from it.
 */
#include "combat/levels/CameraManager.h"
#include "tests/combat/ArenaFixture.h"

namespace {

using Levels = ArenaFixture;

std::vector<Project_::Scripts_::Wave*> Waves(ZIDIV::Level& level) { return level.waves(); }

TEST_F(Levels, AWaveReportsHalfASecondAfterItsLastZombieEvenWhilePaused) {
  ZIDIV::Level& l = level();
  int wins = 0;
  l.OnWin.AddListener([&] { ++wins; });
  const std::size_t waves = Waves(l).size();
  ASSERT_GE(waves, 2u);
  auto* first = l.currentWave();
  ASSERT_NE(first, nullptr);
  for (Enemy* z : first->enemies) Kill(*z);
  EXPECT_TRUE(first->finished);
  // At time scale 0 scaled time stands still, so a count that rises between 0.4 s and 0.6 s shows
  // that the delay runs on unscaled time.
  world().time().SetTimeScale(0.f);
  StepSeconds(0.4f);
  EXPECT_EQ(l.nbWavesFinished(), 0);
  StepSeconds(0.2f);
  EXPECT_EQ(l.nbWavesFinished(), 1);
  world().time().SetTimeScale(1.f);
  // Each further wave starts as the one before reports; the last one's report wins.
  for (std::size_t n = 1; n < waves; ++n) {
    auto* next = l.currentWave();
    EXPECT_FALSE(next->finished) << "an unfinished wave starts";
    EXPECT_TRUE(next->started());
    EXPECT_EQ(wins, 0);
    for (Enemy* z : next->enemies) Kill(*z);
    // 0.6 s outlasts the half second delay, so by the next pass currentWave() has moved on. The
    // win count is read before the kills, which is why it is still 0 in the last round.
    StepSeconds(0.6f);
  }
  EXPECT_EQ(wins, 1);
}

TEST_F(Levels, KillingTheWaitingWavesFinishesThemAndTheLevelIsWonWhenTheRunningOneFinishesToo) {
  ZIDIV::Level& l = level();
  int wins = 0;
  l.OnWin.AddListener([&] { ++wins; });
  int waiting = 0;
  for (auto* w : Waves(l)) {
    if (w == l.currentWave()) continue;
    for (Enemy* z : w->enemies) Kill(*z);
    EXPECT_TRUE(w->finished);
    EXPECT_FALSE(w->started());
    ++waiting;
  }
  ASSERT_GE(waiting, 1);
  StepSeconds(0.6f);
  // No unfinished wave is left but the current one, whose zombies still walk: not won yet.
  EXPECT_EQ(l.nbWavesFinished(), waiting);
  EXPECT_EQ(wins, 0);
  auto* running = l.currentWave();
  ASSERT_NE(running, nullptr);
  EXPECT_TRUE(running->started());
  EXPECT_FALSE(running->finished);
  for (Enemy* z : running->enemies) Kill(*z);
  StepSeconds(0.6f);
  EXPECT_EQ(wins, 1) << "won when the last wave has finished";
}

// The last waves finished in one half second (an explosion, a quick burst)
// report one after another: the level is won once, not once a report.
TEST_F(Levels, WavesFinishedTogetherWinTheLevelOnce) {
  ZIDIV::Level& l = level();
  int wins = 0;
  l.OnWin.AddListener([&] { ++wins; });
  ASSERT_GE(Waves(l).size(), 2u);
  for (auto* w : Waves(l))
    for (Enemy* z : w->enemies) Kill(*z);
  StepSeconds(0.6f);
  EXPECT_EQ(l.nbWavesFinished(), static_cast<int>(Waves(l).size()));
  EXPECT_EQ(wins, 1);
  // A second more leaves time for a late report to raise OnWin again, if one were pending.
  StepSeconds(1.f);
  EXPECT_EQ(wins, 1);
}

TEST_F(Levels, TheLookAtPointGlidesToTheFocusThenFollowsTheBarycentre) {
  auto& cameras = *Project_::Scripts_::CameraManager::Instance(world());
  auto* wave = level().currentWave();
  StepSeconds(1.1f);
  EXPECT_LT(engine::Vector3::Distance(cameras.lookAtPoint->position(), wave->waveBarycenter->position()), 0.05f);
  StepSeconds(1.f);
  EXPECT_LT(engine::Vector3::Distance(cameras.lookAtPoint->position(), wave->waveBarycenter->position()), 0.05f);
  // Without this distance the two checks above would also pass for a point that reached the focus
  // and stayed there.
  EXPECT_GT(engine::Vector3::Distance(wave->waveBarycenter->position(), wave->camFocusPoint->position()), 0.1f)
      << "the barycentre moves toward the walking zombies";
}

class StoredLevel : public ArenaFixture {
 protected:
  static constexpr int kStored = 1000;  // well past the templates: they repeat
  StoredLevel() : ArenaFixture(kStored) {}
  std::string NameOf(int stored) {
    const auto& levels = session().config().levels;
    // The remainder keeps the index inside the list: with 3 templates, 1000 % 3 = 1 picks the
    // second.
    return levels[static_cast<std::size_t>(stored) % levels.size()].name;
  }
};

TEST_F(StoredLevel, TheTemplateIsTheStoredNumberModuloTheCount) {
  // If two neighbouring templates had the same name, the checks below could not tell one level
  // from the next.
  ASSERT_NE(NameOf(kStored), NameOf(kStored + 1));
  EXPECT_EQ(level().name(), NameOf(kStored));
  auto* manager = world().FindObjectOfType<LevelManager>();
  // The win stores the next number first; the click afterwards builds the level from it.
  manager->OnWinEnter();
  EXPECT_EQ(world().prefs().GetInt("CurrentLevelID", 0), kStored + 1);
  manager->OnEndLevelClicked();
  EXPECT_EQ(manager->currentLevelInstance->name(), NameOf(kStored + 1));
}

class LargestStoredLevel : public ArenaFixture {
 protected:
  // The largest 32-bit int: adding one to it would overflow, so the win has to leave it as it is.
  LargestStoredLevel() : ArenaFixture(2147483647) {}
};

TEST_F(LargestStoredLevel, AWinKeepsTheLargestLevelNumberInsteadOfWrapping) {
  auto* manager = world().FindObjectOfType<LevelManager>();
  manager->OnWinEnter();
  EXPECT_EQ(world().prefs().GetInt("CurrentLevelID", 0), 2147483647);
  manager->OnEndLevelClicked();
  ASSERT_NE(manager->currentLevelInstance, nullptr);
}

}  // namespace
