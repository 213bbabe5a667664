// Frames of the game in a real window under whatever GL the display offers
// (the software renderer under a virtual display in CI): 100 zombies walking
// at the bot's gun, at a phone's 540 x 960 and 1080 x 1920. Each figure is
// the median of three runs; the whole frame is timed, with the swap that
// shows the frame before it (a frame goes to the screen during the next).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/runner/GameSession.h"
#include "bench/CrowdLevel.h"
#include "bench/Median.h"
#include "platform/app/backend/WindowedApp.h"
#include "platform/app/backend/WindowedOptions.h"

namespace {

constexpr int kRuns = 3, kZombies = 100, kWarm = 30, kFrames = 120;

// Processor time in milliseconds: on a loaded machine it says what a frame costs where the clock says what it waited.
double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Processor time in milliseconds of this process's threads named for a
// software GL's rasterising (llvmpipe's): the pixels' own cost, apart from
// the game's threads and from the display server's copy.
double RasterThreadsMs() {
  std::error_code error;
  double ms = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    if (name.rfind("llvmpipe", 0) != 0) continue;
    double nanoseconds = 0;  // the first field: time on a processor
    if (std::ifstream(task.path() / "schedstat") >> nanoseconds) ms += nanoseconds / 1e6;
  }
  return ms;
}

struct WindowRun {
  bool opened = false;
  double p95 = 0, mean = 0;
  double cpu = 0, mainThread = 0;  // a frame's processor time: every thread (the software GL's too), the game's own
  double raster = 0;               // the software GL's rasterising threads' share of cpu
  engine::FrameStats::Phases phases;  // the engine's frame, handing the drawing over, the swap
  int drawCalls = 0;
};

WindowRun RunWindow(int width, int height) {
  bench::CrowdLevel crowd(kZombies, true);
  crowd.Load();
  GameSession& session = crowd.session();
  engine::WindowedOptions options;
  options.width = width;
  options.height = height;
  options.frames = kWarm + kFrames;  // as fast as it goes, not paced by the display
  options.stats = true;
  engine::WindowedApp app(session.world(), options);
  app.beforeFrame = [&session](engine::World&) { session.ActBot(); };
  WindowRun run;
  std::string error;
  if (!app.Open(&error)) return run;
  run.opened = true;
  std::vector<double> times;
  double cpuStart = 0, mainStart = 0, rasterStart = 0;
  for (int frame = 0; frame < kWarm + kFrames; ++frame) {
    if (frame == kWarm) {
      cpuStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID), mainStart = CpuMs(CLOCK_THREAD_CPUTIME_ID);
      rasterStart = RasterThreadsMs();
    }
    const auto start = std::chrono::steady_clock::now();
    app.Frame(1.f / 60.f);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (frame < kWarm) continue;
    times.push_back(ms);
    run.drawCalls = std::max(run.drawCalls, app.drawCalls());
  }
  run.cpu = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart) / kFrames;
  run.mainThread = (CpuMs(CLOCK_THREAD_CPUTIME_ID) - mainStart) / kFrames;
  run.raster = (RasterThreadsMs() - rasterStart) / kFrames;
  run.phases = app.stats().meanPhases();
  for (double t : times) run.mean += t / static_cast<double>(times.size());
  std::sort(times.begin(), times.end());
  run.p95 = times[static_cast<std::size_t>(0.95 * static_cast<double>(times.size() - 1))];
  return run;
}

void BM_WindowFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  std::vector<double> p95, mean, calls, update, draw, present, cpu, mainThread, raster;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      const WindowRun r = RunWindow(width, height);
      if (!r.opened) {
        state.SkipWithError("no window: no display or no GL");
        return;
      }
      p95.push_back(r.p95);
      mean.push_back(r.mean);
      calls.push_back(r.drawCalls);
      update.push_back(r.phases.update);
      draw.push_back(r.phases.draw);
      present.push_back(r.phases.present);
      cpu.push_back(r.cpu);
      mainThread.push_back(r.mainThread);
      raster.push_back(r.raster);
    }
  }
  state.counters["zombies"] = kZombies;
  state.counters["p95_ms"] = bench::Median(p95);  // targets: 8 at 540 x 960, 12 at 1080 x 1920
  state.counters["mean_ms"] = bench::Median(mean);
  state.counters["draw_calls"] = bench::Median(calls);  // target: at most 50
  // Where the frame goes: on a software GL the draw phase holds the vertex work and the swap waits for the pixels.
  state.counters["update_ms"] = bench::Median(update);
  state.counters["draw_ms"] = bench::Median(draw);
  state.counters["present_ms"] = bench::Median(present);
  state.counters["cpu_ms"] = bench::Median(cpu);
  state.counters["main_cpu_ms"] = bench::Median(mainThread);
  state.counters["raster_cpu_ms"] = bench::Median(raster);
  // A software GL rasterises on a thread a core: the figures are for this many.
  state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_WindowFrame)->Args({540, 960})->Args({1080, 1920})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
