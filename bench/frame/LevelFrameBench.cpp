// The frame time a player sees on the software renderer: level 5 at
// 540 x 960 in a window, played by the bot through the real flow with every
// effect on. Prints percentiles of the frames in play; speed is reported,
// never judged here.
//
//   tests/window/with_display.sh build/release/bench/za_frame_bench [--frames N]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/runner/GameSession.h"
#include "platform/app/backend/FrameStats.h"
#include "platform/app/backend/WindowedApp.h"
#include "platform/core/Log.h"
#include "platform/packages/fsm/State.h"
#include "platform/packages/fsm/StateMachine.h"
#include "platform/packages/fsm/StateMachineManager.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

constexpr double kBudgetMs = 15.4;

std::string State(engine::World& world) {
  auto* manager = world.FindObjectOfType<engine::StateMachineManager>();
  engine::StateMachine* m = manager ? manager->machine() : nullptr;
  return m && m->currentState() ? m->currentState()->name() : "";
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 1200;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--frames") frames = std::max(1, std::atoi(argv[i + 1]));
  setenv("ALSOFT_DRIVERS", "null", 0);
  engine::Log::SetQuiet(true);

  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("za_frame_bench_" + std::to_string(::getpid()));
  RunnerOptions options;
  options.seed = 5;
  options.dataDir = data.string();
  int code = 0;
  {
    GameSession session(options);
    session.world().prefs().SetInt("CurrentLevelID", 4);
    session.StartFlowOnly();
    engine::WindowedApp app(session.world());
    std::string error;
    if (!app.Open(&error)) {
      std::printf("frame benchmark skipped: no window (%s)\n", error.c_str());
      std::filesystem::remove_all(data);
      return 0;
    }
    engine::World& world = session.world();
    for (int i = 0; i < 600 && State(world) != "Menu"; ++i) app.Frame(1.f / 60.f);
    for (int i = 0; i < 45; ++i) app.Frame(1.f / 60.f);
    world.input().SetPointer({270, 200}, true);
    app.Frame(1.f / 60.f);
    world.input().SetPointer({270, 200}, false);
    app.Frame(1.f / 60.f);
    if (State(world) != "InGame") {
      std::printf("frame benchmark: play did not start (state '%s')\n", State(world).c_str());
      code = 1;
    } else {
      // Real frames, a fixed game step: the same play on every machine.
      engine::FrameStats play;
      using Clock = std::chrono::steady_clock;
      // The processor time too: on a busy machine it says what the frame costs, the clock what it waited.
      const auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
      };
      const double cpuStart = cpu();
      for (int i = 0; i < frames && State(world) == "InGame"; ++i) {
        session.ActBot();
        const Clock::time_point start = Clock::now();
        app.Frame(1.f / 60.f);
        play.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count(), app.drawCalls());
      }
      const double cpuPerFrame = (cpu() - cpuStart) / std::max(1, play.frames());
      std::printf("level 5 at %dx%d, in play: %s\n", world.screen().width(), world.screen().height(),
                  play.Report().c_str());
      std::printf("processor time a frame, every thread: %.2f ms\n", cpuPerFrame);
      std::printf("where the time went, every frame of the run: %s\n", app.stats().Report().c_str());
      std::printf("p95 %.2f ms against a budget of %.1f ms: %s\n", play.Percentile(95), kBudgetMs,
                  play.Percentile(95) <= kBudgetMs ? "within" : "OVER");
    }
  }
  std::filesystem::remove_all(data);
  return code;
}
