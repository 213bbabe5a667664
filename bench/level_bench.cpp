// A level's load and frames at scale: loading a level of 100, 1,000 and
// 10,000 zombies; a 1,000-zombie frame against a 100-zombie frame over the
// same window of frames of the same walk; and the heap allocations of a warm
// frame while the bot plays levels 1 and 5. Each figure is the median of
// three runs (the frames' ratio, of seven).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/runner/GameSession.h"
#include "app/scenes/Prefabs.h"
#include "bench/AllocationCounter.h"
#include "bench/CrowdLevel.h"
#include "bench/Median.h"
#include "bench/ScratchFolder.h"
#include "combat/levels/Level.h"
#include "combat/levels/LevelManager.h"
#include "combat/weapon/Bullet.h"
#include "combat/weapon/Weapon.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/Instantiate.h"

namespace {

constexpr int kRuns = 3;
// A 100-zombie window is a few tens of milliseconds: more runs, so that a
// moment of the machine's load moves the median ratio less.
constexpr int kFrameRuns = 7;

// Rounds of the three sizes one after another, so that each ratio compares
// loads made under the same load of the machine.
void BM_LevelLoad(benchmark::State& state) {
  constexpr int kSizes[] = {100, 1000, 10000};
  std::vector<double> seconds[3], ratio;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      for (int i = 0; i < 3; ++i) {
        bench::CrowdLevel crowd(kSizes[i]);
        seconds[i].push_back(crowd.Load());
      }
      ratio.push_back(seconds[2].back() / seconds[1].back());
    }
  }
  for (int i = 0; i < 3; ++i) state.counters["load_" + std::to_string(kSizes[i]) + "_ms"] = 1e3 * bench::Median(seconds[i]);
  state.counters["ratio_10000_1000"] = bench::Median(ratio);  // target: at most 12
}
BENCHMARK(BM_LevelLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

// The mean frame over frames [kWarm, kWarm + kWindow) of the crowd's walk,
// with sixty bullets kept in flight through it.
constexpr int kWarm = 60, kWindow = 60;
double WindowFrameSeconds(int zombies) {
  bench::CrowdLevel crowd(zombies);
  crowd.Load();
  crowd.LaunchBullets();
  crowd.Walk(kWarm);
  const auto start = std::chrono::steady_clock::now();
  crowd.Walk(kWindow);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kWindow;
}

void BM_GameFrameWindow(benchmark::State& state) {
  std::vector<double> small, large, ratio;
  for (auto _ : state) {
    for (int run = 0; run < kFrameRuns; ++run) {
      small.push_back(WindowFrameSeconds(100));
      large.push_back(WindowFrameSeconds(1000));
      ratio.push_back(large.back() / small.back());
    }
  }
  state.counters["frame_100_ms"] = 1e3 * bench::Median(small);
  state.counters["frame_1000_ms"] = 1e3 * bench::Median(large);
  state.counters["ratio"] = bench::Median(ratio);  // target: at most 10
}
BENCHMARK(BM_GameFrameWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

struct AllocationRun {
  double perFrame = 0, framesAllocating = 0, most = 0;
};

// Its own function, so that a profiler can be told to look at warm frames alone.
[[gnu::noinline]] int WarmFrames(GameSession& session, const bool& over, int most, AllocationRun& run) {
  int frames = 0;
  for (; !over && frames < most; ++frames) {
    const std::size_t before = bench::ThreadAllocationCount();
    bench::RecordAllocationStacks(true);
    session.Frame();
    bench::RecordAllocationStacks(false);
    const std::size_t made = bench::ThreadAllocationCount() - before;
    run.perFrame += static_cast<double>(made);
    run.framesAllocating += made > 0;
    run.most = std::max(run.most, static_cast<double>(made));
  }
  return frames;
}

// The bot plays the level from its load to its end; frames after its first second count.
AllocationRun BotAllocations(int level) {
  engine::Log::SetQuiet(true);
  RunnerOptions o;
  o.headless = true;
  o.bot = true;
  o.seed = 5;
  o.flow = false;
  o.startLevel = level;
  o.dataDir = bench::ScratchFolder("allocations").string();
  GameSession session(o);
  session.EnterLevel();
  bool over = false;
  session.scene().levelManager->currentLevelInstance->OnWin.AddListener([&over] { over = true; });
  session.scene().weapon->onPlayerDeath.AddListener([&over] { over = true; });
  const float frameTime = o.frameTime;
  const int warm = static_cast<int>(1.f / frameTime);
  for (int frame = 0; !over && frame < warm; ++frame) session.Frame();
  AllocationRun run;
  const int frames = WarmFrames(session, over, static_cast<int>(120.f / frameTime) - warm, run);
  run.perFrame = frames ? run.perFrame / frames : 0;
  run.framesAllocating = frames ? run.framesAllocating / frames : 0;
  return run;
}

void BM_BotWarmFrameAllocations(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  std::vector<double> perFrame, share, most;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      const AllocationRun r = BotAllocations(level);
      perFrame.push_back(r.perFrame);
      share.push_back(r.framesAllocating);
      most.push_back(r.most);
    }
  }
  state.counters["level"] = level;
  state.counters["allocs_per_frame"] = bench::Median(perFrame);  // target: 0
  state.counters["frames_allocating"] = bench::Median(share);
  state.counters["most_in_a_frame"] = bench::Median(most);
}
BENCHMARK(BM_BotWarmFrameAllocations)->Arg(1)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
