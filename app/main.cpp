#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/HeadlessRunner.h"
#include "app/runner/RunnerOptions.h"
#include "platform/app/Application.h"

#ifdef ZA_WINDOW
#include "app/content/GameConfig.h"
#include "app/runner/GameSession.h"
#include "app/scenes/DemoBot.h"
#include "app/scenes/KitShowcaseBot.h"
#include "platform/app/backend/WindowedApp.h"
#include "platform/app/backend/WindowedOptions.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

namespace {

struct WindowedGame {
  WindowedGame(const RunnerOptions& options, const engine::WindowedOptions& window)
      : session(options), app(session.world(), window) {}
  GameSession session;
  engine::WindowedApp app;
  KitShowcaseBot kitBot;
  DemoBot demoBot;
};

// The game in a real window: the same world and scenes as the runner, drawn,
// with the mouse as the first finger; --bot lets the bot play in the window.
int RunWindowed(std::vector<std::string> args) {
  engine::WindowedOptions window;
  std::vector<std::string> rest;
  std::string error;
  if (!engine::WindowedOptions::Parse(args, &window, &rest, &error)) {
    std::fprintf(stderr, "zombie-arena: %s\n%s", error.c_str(), RunnerOptions::Usage());
    return 2;
  }
  RunnerOptions options;
  options.systemLocale = engine::Application::DefaultSystemLocale();
  if (auto bad = RunnerOptions::Parse(rest, options)) {
    std::fprintf(stderr, "zombie-arena: %s\n%s", bad->c_str(), RunnerOptions::Usage());
    return 2;
  }
  if (options.help) {
    std::printf("%s", RunnerOptions::Usage());
    return 0;
  }
  if (!options.recordPath.empty() || !options.replayPath.empty()) {
    // A window's frames last as long as they take, and a replay needs the recorded ones.
    std::fprintf(stderr, "zombie-arena: --record and --replay play headless: add --headless\n");
    return 2;
  }
  engine::Log::SetQuiet(true);
  try {
    const bool bot = options.bot;
    options.bot = false;  // the window's loop asks the bot itself
    // On the heap: in a browser Run hands the loop to the page and this
    // function's stack is gone while the game goes on.
    auto game = std::make_unique<WindowedGame>(options, window);
    GameSession& session = game->session;
    // Open first, so the scenes wake at the window's size (a phone's screen, --size).
    if (std::string failure; !game->app.Open(&failure)) {
      std::fprintf(stderr, "zombie-arena: %s\n", failure.c_str());
      return 1;
    }
    if (options.scene == "game")
      session.StartFlowOnly();
    else
      session.world().service<engine::SceneManager>().LoadNow(options.scene);
    WindowedGame& g = *game;
    if (bot && options.scene == "kit")
      g.app.beforeFrame = [&g](engine::World& w) { g.kitBot.Act(w); };
    else if (bot && options.scene == "demo")
      g.app.beforeFrame = [&g](engine::World& w) { g.demoBot.Act(w); };
    else
      g.app.beforeFrame = [&g, bot](engine::World&) {
        g.session.WatchContent();
        if (bot) g.session.ActBot();
      };
#if defined(__EMSCRIPTEN__)
    return game.release()->app.Run();  // the page keeps the game until it closes
#else
    return g.app.Run();
#endif
  } catch (const ContentError& e) {
    std::fprintf(stderr, "zombie-arena: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    // Whatever an odd file or system still finds: a message, never an abort.
    std::fprintf(stderr, "zombie-arena: cannot go on: %s\n", e.what());
    return 2;
  }
}

}  // namespace
#endif

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
#ifdef ZA_WINDOW
  // The balance report plays headless whatever the command line says.
  auto has = [&args](const char* flag) { return std::find(args.begin(), args.end(), flag) != args.end(); };
  if (!has("--headless") && !has("--balance")) return RunWindowed(args);
#endif
  RunnerOptions options;
  options.systemLocale = engine::Application::DefaultSystemLocale();
  if (auto error = RunnerOptions::Parse(args, options)) {
    std::fprintf(stderr, "zombie-arena: %s\n%s", error->c_str(), RunnerOptions::Usage());
    return 2;
  }
  if (options.help) {
    std::printf("%s", RunnerOptions::Usage());
    return 0;
  }
  return RunHeadless(options);
}
