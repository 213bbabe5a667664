#include "app/runner/HeadlessRunner.h"

#include <cstdio>
#include <functional>
#include <string>

#include "app/runner/BalanceReport.h"
#include "app/runner/GameSession.h"
#include "app/scenes/DemoBot.h"
#include "app/scenes/DemoScene.h"
#include "app/scenes/KitShowcase.h"
#include "app/scenes/KitShowcaseBot.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/events/EventTrace.h"
#include "platform/loop/Loop.h"
#include "platform/scene/SceneManager.h"

namespace {

// A scene of its own (the kit showcase, the demo) with its bot at the
// controls for a while, and the count of its trace events.
int RunScene(const RunnerOptions& options, const std::string& name, std::function<void(engine::World&)> recipe,
             std::function<void(engine::World&)> bot, std::initializer_list<const char*> events) {
  engine::WorldSettings settings;
  settings.dataPath = options.dataDir;
  settings.contentPath = options.contentDir;
  settings.seed = options.seed;
  engine::World world(settings);
  auto& trace = world.service<engine::EventTrace>();
  trace.SetCounting(true);
  if (!options.tracePath.empty() && !trace.OpenFile(options.tracePath)) {
    std::fprintf(stderr, "zombie-arena: cannot write the trace file %s\n", options.tracePath.c_str());
    return 2;
  }
  auto& scenes = world.service<engine::SceneManager>();
  scenes.Register(name, std::move(recipe));
  scenes.LoadNow(name);
  engine::Loop loop(world);
  const int frames = options.frames > 0 ? options.frames : static_cast<int>(60.f / options.frameTime);
  for (int i = 0; i < frames; ++i) {
    if (options.bot) bot(world);
    loop.Frame(options.frameTime);
  }
  std::printf("scene %s: %.1f s", name.c_str(), world.time().time());
  for (const char* event : events) std::printf("; %s %d", event, trace.count(event));
  std::printf("\n");
  return 0;
}

}  // namespace

int RunHeadless(const RunnerOptions& options) {
  engine::Log::SetQuiet(true);
  try {
    if (options.scene == "kit") {
      KitShowcaseBot bot;
      return RunScene(options, "kit", BuildKitShowcase, [&bot](engine::World& w) { bot.Act(w); },
                      {"kit_game_start", "kit_game_end", "kit_reset", "coins_collected", "comment", "likes"});
    }
    if (options.scene == "demo") {
      DemoBot bot;
      return RunScene(options, "demo", [](engine::World& w) { BuildDemoScene(w); },
                      [&bot](engine::World& w) { bot.Act(w); },
                      {"walker_start", "walker_checkpoint", "walker_arrived"});
    }
    if (options.balance) return BalanceReport::Main(options);
    if (options.scene != "game") {
      std::fprintf(stderr, "zombie-arena: no scene named '%s' (game, kit or demo)\n", options.scene.c_str());
      return 2;
    }
    GameSession session(options);
    session.PlayThroughFlow(options.levels);
    std::printf("%s\n", session.SummaryLine().c_str());
    return 0;
  } catch (const ContentError& e) {
    std::fprintf(stderr, "zombie-arena: %s\n", e.what());
    return 2;
  }
}
