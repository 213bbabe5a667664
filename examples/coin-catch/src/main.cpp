// Coin Catch, headless: the bot plays for a few seconds of game time and the
// run ends with one line of what happened. The saved balance and the
// player's language carry over to the next run in the data folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CatchBot.h"
#include "CatchRound.h"
#include "CatchScene.h"
#include "kit/localization/LanguageManager.h"
#include "kit/localization/LocalizationTable.h"
#include "kit/save/SaveManager.h"
#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/loop/HeadlessStepper.h"

namespace {

// Defaults for a run without arguments; an empty dataDir makes main use the application's default
// data folder.
struct Options {
  float seconds = 5;
  std::uint32_t seed = 1;
  std::string dataDir;
  std::string locale = engine::Application::DefaultSystemLocale();
};

// Returns false on an unknown argument, and also on a known option that comes last without its
// value, since that falls through to the final test. Text that is no number reads as 0: for the
// seconds this fails the check at the end, for the seed it is simply seed 0.
bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--seconds" && hasValue) o.seconds = std::strtof(argv[++i], nullptr);
    else if (a == "--seed" && hasValue) o.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    else if (a == "--data-dir" && hasValue) o.dataDir = argv[++i];
    else if (a == "--language" && hasValue) o.locale = argv[++i];
    else if (a != "--headless") return false;  // headless is all this build knows
  }
  return o.seconds > 0;
}

// Finds the content folder beside the executable through Linux's /proc link, so the run does not
// depend on the working directory. If the link cannot be read, "content" in the working directory
// is used.
std::filesystem::path ContentFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path("content") : exe.parent_path() / "content";
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: coin-catch [--headless] [--seconds S] [--seed N] [--data-dir DIR] [--language CODE]\n");
    return 2;
  }
  const std::filesystem::path tableFile = ContentFolder() / "localization.csv";
  std::ifstream in(tableFile);
  std::stringstream table;
  table << in.rdbuf();
  // A file that failed to open leaves the stream in a failed state and copies nothing, so one test
  // after the copy covers it.
  if (!in) {
    std::fprintf(stderr, "coin-catch: cannot read %s\n", tableFile.c_str());
    return 2;
  }
  // The first problem found is printed and ends the run, before any world exists.
  for (const std::string& problem : ZIDIV::LocalizationTable::Problems(table.str())) {
    std::fprintf(stderr, "coin-catch: %s: %s\n", tableFile.c_str(), problem.c_str());
    return 2;
  }

  engine::WorldSettings settings;
  settings.dataPath = options.dataDir.empty() ? engine::Application::DefaultDataPath("coin-catch")
                                              : std::filesystem::path(options.dataDir);
  settings.contentPath = ContentFolder();
  settings.seed = options.seed;
  engine::World world(settings);
  world.app().SetVersion("1.0.0");
  // Set before the scene is built, because the language manager comes awake during the build.
  world.app().SetSystemLocale(options.locale);
  const CatchScene scene = BuildCatchScene(world, table.str());  // its save manager reads the saved record
  // Copied now, before any frame runs, so the last line can compare the balance before and after.
  const std::int64_t startBalance = ZIDIV::SaveManager::saveContainer.progression.coins;
  engine::HeadlessStepper stepper(world, 1.f / 60.f, options.seed);
  CatchBot bot;
  // Whole frames at 60 per second: the default 5 seconds give 300, and a fraction of a frame is
  // dropped, so 0.01 seconds gives none.
  const int frames = static_cast<int>(options.seconds * 60.f);
  for (int frame = 0; frame < frames; ++frame) {
    // The bot acts before the step, so its input is in place for the frame about to run.
    bot.Act(world, scene);
    stepper.Step();
  }
  // The run can stop in the middle of a round or a result, so progress since the last save is
  // written here.
  ZIDIV::SaveManager::Save(true);

  const CatchRound::Tally& tally = scene.round->tally();
  // The tally grows only when a round ends, so coins caught in a round cut short are not counted.
  std::printf("coin-catch: %d rounds, %d won, %d coins caught; balance %lld (was %lld), level %d; language %s\n",
              tally.rounds, tally.won, tally.caught,
              static_cast<long long>(ZIDIV::SaveManager::saveContainer.progression.coins),
              static_cast<long long>(startBalance), ZIDIV::SaveManager::saveContainer.progression.level,
              std::string(ZIDIV::SystemLanguageName(ZIDIV::LanguageManager::CurrentLanguage())).c_str());
  return 0;
}
