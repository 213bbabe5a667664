/*
 * Runs one of the game's scenes without a window and turns the outcome into an exit code.
 * RunHeadless refuses command lines it cannot carry out, makes the replay if one is asked for, and
 * then picks the path: RunScene for the kit and the demo, BalanceReport for a balance run, a
 * GameSession for the game itself. Results go to stdout and complaints to stderr. An exception on
 * the way ends as a message and exit code 2.
 */
#include "app/runner/HeadlessRunner.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/runner/BalanceReport.h"
#include "app/runner/GameSession.h"
#include "app/runner/InputRecorder.h"
#include "app/runner/InputRecording.h"
#include "app/runner/Replay.h"
#include "app/scenes/DemoBot.h"
#include "app/scenes/DemoScene.h"
#include "app/scenes/KitShowcase.h"
#include "app/scenes/KitShowcaseBot.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/events/EventTrace.h"
#include "platform/loop/Loop.h"
#include "platform/scene/SceneManager.h"

namespace {

// 0, or 2 when the recording could not be written whole.
int Finished(const InputRecorder* recorder) {
  // No recorder means that no recording was asked for, which counts as success.
  if (!recorder || recorder->ok()) return 0;
  std::fprintf(stderr, "zombie-arena: the recording %s could not be written whole\n", recorder->file().c_str());
  return 2;
}

// A command line the headless runner cannot carry out as asked.
std::optional<std::string> HeadlessProblem(const RunnerOptions& o) {
  if (!o.screenshotPath.empty()) return "--screenshot needs a window: drop --headless";
  // A balance run passes with neither a bot nor a replay named.
  if (!o.bot && o.replayPath.empty() && !o.balance)
    return "nobody plays a headless run: add --bot (or --bot human), or --replay FILE";
  return std::nullopt;
}

// A scene of its own (the kit showcase, the demo) with its bot or a replay
// at the controls for a while, and the count of its trace events.
int RunScene(const RunnerOptions& options, Replay* replay, const std::string& name,
             std::function<void(engine::World&)> recipe, std::function<void(engine::World&)> bot,
             std::initializer_list<const char*> events) {
  // Made before the world: the header takes a copy of the data folder, which must show the saved
  // files as they were before the run could change them.
  std::unique_ptr<InputRecorder> recorder;
  if (!options.recordPath.empty())
    recorder = std::make_unique<InputRecorder>(
        options.recordPath, InputRecording::HeaderFor(options, options.dataDir.empty() ? engine::Application::DefaultDataPath()
                                                                                       : std::filesystem::path(options.dataDir)));
  engine::WorldSettings settings;
  settings.dataPath = options.dataDir;
  settings.contentPath = options.contentDir;
  settings.seed = options.seed;
  engine::World world(settings);
  auto& trace = world.service<engine::EventTrace>();
  // Counting starts before the scene loads, so events sent during loading are in the totals
  // printed at the end.
  trace.SetCounting(true);
  if (!options.tracePath.empty() && !trace.OpenFile(options.tracePath)) {
    std::fprintf(stderr, "zombie-arena: cannot write the trace file %s\n", options.tracePath.c_str());
    return 2;
  }
  auto& scenes = world.service<engine::SceneManager>();
  scenes.Register(name, std::move(recipe));
  scenes.LoadNow(name);
  engine::Loop loop(world);
  // Without --frames the scene runs for 60 seconds of game time: a frame time of 0.25 s gives 240
  // frames.
  const int frames = options.frames > 0 ? options.frames : static_cast<int>(60.f / options.frameTime);
  // A replay sets its own length: the frame limit is not looked at, and the loop ends when Feed
  // has no more input. A replay also takes precedence over the bot.
  for (int i = 0; replay || i < frames; ++i) {
    if (replay) {
      if (!replay->Feed(world.input())) break;
    } else if (options.bot) {
      bot(world);
    }
    loop.Frame(options.frameTime);
    // Written once the frame has run, whether the bot or a replay fed it. The pass in which the
    // replay runs out leaves the loop earlier and adds no line.
    if (recorder) recorder->Write(world.input().lastFrame());
  }
  std::printf("scene %s: %.1f s", name.c_str(), world.time().time());
  for (const char* event : events) std::printf("; %s %d", event, trace.count(event));
  std::printf("\n");
  return Finished(recorder.get());
}

}  // namespace

// The exit code tells whether the run could be carried out, not how it went: lost levels show in
// the summary line alone and still give 0.
int RunHeadless(const RunnerOptions& given) {
  engine::Log::SetQuiet(true);
  if (auto problem = HeadlessProblem(given)) {
    std::fprintf(stderr, "zombie-arena: %s\n", problem->c_str());
    return 2;
  }
  try {
    RunnerOptions options = given;
    std::unique_ptr<Replay> replay;
    if (!options.replayPath.empty()) {
      // This comes before the scene is chosen, because making the replay puts the recording's
      // settings, the scene among them, into `options`.
      replay = std::make_unique<Replay>(options);
      for (const std::string& note : replay->notes()) std::fprintf(stderr, "zombie-arena: %s\n", note.c_str());
    }
    if (options.scene == "kit") {
      // The lambda holds the bot by reference; that works because RunScene finishes before this
      // block ends.
      KitShowcaseBot bot;
      return RunScene(options, replay.get(), "kit", BuildKitShowcase, [&bot](engine::World& w) { bot.Act(w); },
                      {"kit_game_start", "kit_game_end", "kit_reset", "coins_collected", "comment", "likes"});
    }
    if (options.scene == "demo") {
      DemoBot bot;
      return RunScene(options, replay.get(), "demo", [](engine::World& w) { BuildDemoScene(w); },
                      [&bot](engine::World& w) { bot.Act(w); },
                      {"walker_start", "walker_checkpoint", "walker_arrived"});
    }
    if (options.balance) return BalanceReport::Main(options);
    if (options.scene != "game") {
      std::fprintf(stderr, "zombie-arena: no scene named '%s' (game, kit or demo)\n", options.scene.c_str());
      return 2;
    }
    GameSession session(options, std::move(replay));
    session.PlayThroughFlow(options.levels);
    std::printf("%s\n", session.SummaryLine().c_str());
    // The session owns the recorder, so it is asked while the session still lives.
    return Finished(session.recorder());
  } catch (const ContentError& e) {
    std::fprintf(stderr, "zombie-arena: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    // Whatever an odd file or system still finds: a message, never an abort.
    std::fprintf(stderr, "zombie-arena: cannot go on: %s\n", e.what());
    return 2;
  }
}
