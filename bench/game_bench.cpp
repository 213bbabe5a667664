// Whole frames of the game: zombies walking and attacking with bullets in
// flight, per zombie at three sizes; and how much faster than real time the
// bot plays level 1 headless.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "app/runner/GameSession.h"
#include "app/scenes/Prefabs.h"
#include "bench/Median.h"
#include "bench/ScratchFolder.h"
#include "combat/levels/Level.h"
#include "combat/levels/LevelManager.h"
#include "combat/weapon/Bullet.h"
#include "combat/zombies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Instantiate.h"

namespace {

RunnerOptions BenchOptions() {
  RunnerOptions o;
  o.headless = true;
  o.seed = 5;
  o.flow = false;  // the combat alone: EnterLevel and PlayLevel stand in for the flow's menus
  o.dataDir = bench::ScratchFolder("game").string();
  return o;
}

void BM_GameFrame(benchmark::State& state) {
  const int zombies = static_cast<int>(state.range(0));
  GameSession session(BenchOptions());
  session.EnterLevel();
  engine::World& world = session.world();
  // A crowd in a grid beyond the obstacles, all walking to the gun.
  auto* level = session.scene().levelManager->currentLevelInstance;
  engine::Transform& parent = level->transform();
  auto prefab = prefabs::Zombie(session.config(), session.assets(), "walker");
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(zombies))));
  for (int i = 0; i < zombies; ++i) {
    const float x = -9.f + 18.f * static_cast<float>(i % side) / static_cast<float>(std::max(1, side - 1));
    const float z = 8.f + 16.f * static_cast<float>(i / side) / static_cast<float>(std::max(1, side - 1));
    engine::GameObject* zombie = engine::Instantiate(world, *prefab, {x, 0, z}, engine::Quaternion::Euler(0, 180, 0), &parent);
    zombie->GetComponent<Enemy>()->OnWaveStarted();
  }
  // Sixty bullets kept in flight, straight up, relaunched when they fall or stop.
  std::vector<Bullet*> bullets;
  auto bulletPrefab = prefabs::Bullet(session.config(), session.assets());
  for (int i = 0; i < 60; ++i) {
    engine::GameObject* b = engine::Instantiate(world, *bulletPrefab, {-6.f + 0.2f * i, 2.f, -6.f}, engine::Quaternion::Euler(-90, 0, 0));
    bullets.push_back(b->GetComponent<Bullet>());
    bullets.back()->Shoot();
  }
  for (int i = 0; i < 120; ++i) session.Frame();  // warm: everyone is walking
  for (auto _ : state) {
    for (Bullet* b : bullets) {
      if (!b->gameObject().activeSelf() || b->transform().position().y > 60.f) {
        b->gameObject().SetActive(true);
        b->transform().SetPosition({b->transform().position().x, 2.f, -6.f});
        b->Shoot();
      }
    }
    session.Frame();
  }
  state.counters["zombies"] = zombies;
  state.counters["s_per_zombie_frame"] = benchmark::Counter(static_cast<double>(zombies), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert) ;
}
BENCHMARK(BM_GameFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The wall clock of PlayLevel alone (the level's load included, the
// session's set-up not) against the real seconds the play stood for: the
// frames it ran times the frame time, whatever the game's time scale did.
// The figure is the median of the plays.
void BM_BotPlaysLevelOne(benchmark::State& state) {
  engine::Log::SetQuiet(true);  // as the headless runner is
  std::vector<double> timesRealTime, wall, played;
  for (auto _ : state) {
    RunnerOptions o = BenchOptions();
    o.bot = true;
    GameSession session(o);
    const double before = session.world().time().unscaledTime();
    const auto start = std::chrono::steady_clock::now();
    session.PlayLevel();
    wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    played.push_back(session.world().time().unscaledTime() - before);
    timesRealTime.push_back(played.back() / wall.back());
  }
  state.counters["times_real_time"] = bench::Median(timesRealTime);  // target: at least 250
  state.counters["play_ms"] = 1e3 * bench::Median(wall);
  state.counters["played_s"] = bench::Median(played);
}
BENCHMARK(BM_BotPlaysLevelOne)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
