#include "combat/levels/CameraManager.h"
#include "tests/combat/ArenaFixture.h"

namespace {

using Levels = ArenaFixture;

std::vector<Project_::Scripts_::Wave*> Waves(ZIDIV::Level& level) { return level.waves(); }

TEST_F(Levels, AWaveReportsHalfASecondAfterItsLastZombieEvenWhilePaused) {
  ZIDIV::Level& l = level();
  int wins = 0;
  l.OnWin.AddListener([&] { ++wins; });
  auto* first = l.currentWave();
  ASSERT_NE(first, nullptr);
  for (Enemy* z : first->enemies) Kill(*z);
  EXPECT_TRUE(first->finished);
  world().time().SetTimeScale(0.f);
  StepSeconds(0.4f);
  EXPECT_EQ(l.nbWavesFinished(), 0);
  StepSeconds(0.2f);
  EXPECT_EQ(l.nbWavesFinished(), 1);
  world().time().SetTimeScale(1.f);
  auto* second = l.currentWave();
  EXPECT_NE(second, first) << "the other wave starts";
  EXPECT_TRUE(second->started());
  EXPECT_EQ(wins, 0);
  for (Enemy* z : second->enemies) Kill(*z);
  StepSeconds(0.6f);
  EXPECT_EQ(wins, 1);
}

TEST_F(Levels, KillingAWaitingWaveFinishesItAndCountsTowardTheWin) {
  ZIDIV::Level& l = level();
  int wins = 0;
  l.OnWin.AddListener([&] { ++wins; });
  Project_::Scripts_::Wave* waiting = nullptr;
  for (auto* w : Waves(l))
    if (w != l.currentWave()) waiting = w;
  ASSERT_NE(waiting, nullptr);
  for (Enemy* z : waiting->enemies) Kill(*z);
  EXPECT_TRUE(waiting->finished);
  EXPECT_FALSE(waiting->started());
  StepSeconds(0.6f);
  // No unfinished wave is left but the current one, whose zombies still walk: not won yet.
  EXPECT_EQ(l.nbWavesFinished(), 1);
  EXPECT_EQ(wins, 0);
  auto* running = l.currentWave();
  ASSERT_NE(running, waiting);
  EXPECT_TRUE(running->started());
  EXPECT_FALSE(running->finished);
  for (Enemy* z : running->enemies) Kill(*z);
  StepSeconds(0.6f);
  EXPECT_EQ(wins, 1) << "won when the last wave has finished";
}

TEST_F(Levels, TheLookAtPointGlidesToTheFocusThenFollowsTheBarycentre) {
  auto& cameras = *Project_::Scripts_::CameraManager::Instance(world());
  auto* wave = level().currentWave();
  StepSeconds(1.1f);
  EXPECT_LT(engine::Vector3::Distance(cameras.lookAtPoint->position(), wave->waveBarycenter->position()), 0.05f);
  StepSeconds(1.f);
  EXPECT_LT(engine::Vector3::Distance(cameras.lookAtPoint->position(), wave->waveBarycenter->position()), 0.05f);
  EXPECT_GT(engine::Vector3::Distance(wave->waveBarycenter->position(), wave->camFocusPoint->position()), 0.1f)
      << "the barycentre moves toward the walking zombies";
}

class StoredLevel : public ArenaFixture {
 protected:
  StoredLevel() : ArenaFixture(7) {}
};

TEST_F(StoredLevel, TheTemplateIsTheStoredNumberModuloTheCount) {
  EXPECT_EQ(level().name(), "Level 3");  // 7 mod 5
  auto* manager = world().FindObjectOfType<LevelManager>();
  manager->OnWinEnter();
  EXPECT_EQ(world().prefs().GetInt("CurrentLevelID", 0), 8);
  manager->OnEndLevelClicked();
  EXPECT_EQ(manager->currentLevelInstance->name(), "Level 4");
}

class LargestStoredLevel : public ArenaFixture {
 protected:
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
