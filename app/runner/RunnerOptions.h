#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The command line of the game and its headless runner.
struct RunnerOptions {
  bool headless = false;
  bool bot = false;
  bool humanBot = false;  // with bot: the human-like one
  int levels = 1;
  // Start at this level (1-based; 0: where the saved progress stands). The
  // saved progress moves there, as if the levels before it were won.
  int startLevel = 0;
  std::uint32_t seed = 1;
  float frameTime = 1.f / 60.f;
  float maxLevelSeconds = 600.f;  // a level that runs this long is given up
  std::string dataDir;
  std::string contentDir;
  std::string tracePath;
  std::string recordPath;
  std::string replayPath;
  std::string scene = "game";
  // The system's language for this run ("fr", "de_DE.UTF-8"): main fills it
  // from the environment, --language or the browser build from elsewhere.
  // The player's choice in the options window wins over it.
  std::string systemLocale;
  std::string screenshotPath;
  int frames = 0;
  bool stats = false;
  bool fullscreen = false;
  bool help = false;
  // The balance report: levels from..to (1-based; 0 for the last one there is),
  // each over `seeds` seeds from `seed` on, in `jobs` processes (0: one a core).
  bool balance = false;
  int fromLevel = 1, toLevel = 0, seeds = 20, jobs = 0;
  std::string csvPath;
  // The human-like bot shops between levels: it buys what it can afford, cheapest first.
  bool shop = false;
  // Reload content/game.json when it changes and restart the level with it.
  bool watchContent = false;
  // Through the game's flow (splash, menu, result windows); off for tests of the combat alone.
  bool flow = true;

  // The options the command line named, so a replay can say which of them its recording overrides.
  std::vector<std::string> given;
  bool Given(const std::string& flag) const;

  // Returns an error message for a bad command line.
  static std::optional<std::string> Parse(const std::vector<std::string>& args, RunnerOptions& out);
  static const char* Usage();
};
