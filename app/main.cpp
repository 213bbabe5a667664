#include <algorithm>
#include <cstdio>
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
  engine::Log::SetQuiet(true);
  try {
    const bool bot = options.bot;
    options.bot = false;  // the window's loop asks the bot itself
    GameSession session(options);
    if (options.scene == "game")
      session.StartFlowOnly();
    else
      session.world().service<engine::SceneManager>().LoadNow(options.scene);
    engine::WindowedApp app(session.world(), window);
    KitShowcaseBot kitBot;
    DemoBot demoBot;
    if (bot && options.scene == "kit")
      app.beforeFrame = [&kitBot](engine::World& w) { kitBot.Act(w); };
    else if (bot && options.scene == "demo")
      app.beforeFrame = [&demoBot](engine::World& w) { demoBot.Act(w); };
    else if (bot)
      app.beforeFrame = [&session](engine::World&) { session.ActBot(); };
    return app.Run();
  } catch (const ContentError& e) {
    std::fprintf(stderr, "zombie-arena: %s\n", e.what());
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
