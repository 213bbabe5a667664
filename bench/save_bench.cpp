// Saved data and the frame: how much faster than real time the bot plays
// level 1 headless and its p99 frame while the game saves as it plays, what
// handing a save over costs the frame, and that the hand-over allocates
// nothing once warm. Each figure is the median of its repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/runner/GameSession.h"
#include "bench/AllocationCounter.h"
#include "bench/Median.h"
#include "bench/ScratchFolder.h"
#include "platform/core/Log.h"
#include "platform/events/EventTrace.h"
#include "platform/file/AtomicFile.h"
#include "platform/file/DataFolder.h"
#include "platform/prefs/PreferenceStore.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

fs::path FreshFolder(const char* name) {
  return bench::ScratchFolder(name);
}

// The bot plays level 1 headless on a data folder of its own, frame by
// frame: the level's load included, the session's set-up not.
void BM_SavingBotLevelOne(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  std::vector<double> timesRealTime, p99s, saves;
  for (auto _ : state) {
    RunnerOptions o;
    o.headless = true;
    o.bot = true;
    o.seed = 5;
    o.flow = false;
    o.dataDir = FreshFolder("save").string();
    GameSession session(o);
    engine::World& world = session.world();
    auto& trace = world.service<engine::EventTrace>();
    const double before = world.time().unscaledTime();
    std::vector<double> frames;
    const auto start = Clock::now();
    session.EnterLevel();
    while (trace.count("level_won") + trace.count("player_death") == 0 && world.time().unscaledTime() - before < 120) {
      const auto frameStart = Clock::now();
      session.Frame();
      frames.push_back(Milliseconds(Clock::now() - frameStart));
    }
    // The bills of the last kills pay out, and are saved, as in PlayLevel.
    for (int i = 0; i < 90; ++i) {
      const auto frameStart = Clock::now();
      session.Frame();
      frames.push_back(Milliseconds(Clock::now() - frameStart));
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    timesRealTime.push_back((world.time().unscaledTime() - before) / wall);
    std::sort(frames.begin(), frames.end());
    p99s.push_back(frames[std::min(frames.size() - 1, frames.size() * 99 / 100)]);
    saves.push_back(trace.count("money"));
  }
  state.counters["times_real_time"] = bench::Median(timesRealTime);  // target: at least 250
  state.counters["p99_frame_ms"] = bench::Median(p99s);             // target: at most 2
  state.counters["balance_changes"] = bench::Median(saves);         // each one a save of the preferences
}
BENCHMARK(BM_SavingBotLevelOne)->Unit(benchmark::kMillisecond)->Iterations(5);

// What one changed preference costs the frame: the store handed to the
// writer at the frame's end, against writing it atomically on the spot (the
// frame's cost before the writer moved off it). Allocations are the frame
// thread's, per hand-over, once warm.
void BM_PreferenceHandOver(benchmark::State& state) {
  const bool onTheSpot = state.range(0) == 1;
  const fs::path folder = FreshFolder("handover");
  engine::DataFolder data(folder, engine::FileSystem::Real(), engine::DataFolder::Locking::NoLock);
  engine::PreferenceStore prefs(folder / "prefs.json", data);
  for (int key = 0; key < 12; ++key) prefs.SetInt("Key" + std::to_string(key), key);
  prefs.SetString("Language", "fr");
  std::string bytes;
  int balance = 1000000;  // as many digits all along
  const auto handOver = [&] {
    prefs.SetInt("MoneyData_Value", ++balance);
    if (onTheSpot) {
      bytes = "{\"ints\": {\"MoneyData_Value\": " + std::to_string(balance) + "}}\n";
      engine::WriteFileAtomically(folder / "prefs.json", bytes);
    } else {
      prefs.SaveLater();
    }
  };
  for (int i = 0; i < 50; ++i) handOver();  // warm: buffers at their size
  data.Flush();
  std::vector<double> costs;
  costs.reserve(static_cast<std::size_t>(state.max_iterations));
  const std::size_t allocationsBefore = bench::ThreadAllocationCount();
  std::size_t handOvers = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    handOver();
    costs.push_back(Milliseconds(Clock::now() - start) * 1e3);
    ++handOvers;
    state.PauseTiming();
    if (!onTheSpot) data.Flush();  // one hand-over a frame, as the game does
    state.ResumeTiming();
  }
  const std::size_t allocations = bench::ThreadAllocationCount() - allocationsBefore;
  state.counters["frame_us"] = bench::Median(costs);
  std::sort(costs.begin(), costs.end());
  state.counters["p99_frame_us"] = costs[std::min(costs.size() - 1, costs.size() * 99 / 100)];
  if (!onTheSpot) state.counters["allocations_per_hand_over"] = static_cast<double>(allocations) / handOvers;  // target 0
}
BENCHMARK(BM_PreferenceHandOver)->ArgName("written_on_the_frame")->Arg(0)->Arg(1)->Iterations(200);

}  // namespace
