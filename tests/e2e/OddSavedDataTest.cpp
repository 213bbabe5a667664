#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/runner/GameSession.h"
#include "kit/localization/LanguageManager.h"
#include "platform/events/EventTrace.h"
#include "platform/file/AtomicFile.h"
#include "platform/file/DataFolder.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/BrowserBuildSkip.h"

namespace {
namespace fs = std::filesystem;

RunnerOptions Options(const fs::path& data) {
  RunnerOptions o;
  o.headless = true;
  o.bot = true;
  o.seed = 3;
  o.dataDir = data.string();
  o.maxLevelSeconds = 300;
  o.flow = false;
  return o;
}

// What the run must leave of the odd file.
enum class Outcome {
  MovedAside,  // not understood: its bytes sit beside it, a fresh file took its place
  CopiedAside, // partly understood: the rest was played, its bytes sit beside it
  LeftAlone,   // could not be read or is newer: exactly as it was, not saved over
};

struct OddFile {
  const char* name;
  std::function<void(const fs::path&)> make;
  Outcome outcome;
};

void Write(const fs::path& path, const std::string& bytes) { ASSERT_TRUE(engine::WriteFileAtomically(path, bytes)); }

std::string RandomBytes() {
  std::mt19937 random(7);
  std::string bytes(4096, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

const std::vector<OddFile>& OddFiles() {
  static const std::vector<OddFile> files = {
      {"truncated", [](const fs::path& p) { Write(p, R"({"format": 1, "ints": {"MoneyData_Val)"); }, Outcome::MovedAside},
      {"empty", [](const fs::path& p) { Write(p, ""); }, Outcome::MovedAside},
      {"zeros", [](const fs::path& p) { Write(p, std::string(4096, '\0')); }, Outcome::MovedAside},
      {"random", [](const fs::path& p) { Write(p, RandomBytes()); }, Outcome::MovedAside},
      {"huge", [](const fs::path& p) { Write(p, "{}"); fs::resize_file(p, 64u << 20); }, Outcome::MovedAside},
      {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, Outcome::LeftAlone},
      {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, Outcome::LeftAlone},
      {"device link", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, Outcome::LeftAlone},
      {"dangling link", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone", p); }, Outcome::LeftAlone},
      {"newer format", [](const fs::path& p) { Write(p, R"({"format": 9, "ints": {"MoneyData_Value": 900}})"); },
       Outcome::LeftAlone},
      {"wrong type", [](const fs::path& p) { Write(p, R"({"format": 1, "ints": {"MoneyData_Value": "lots", "FuelUpgradeLevel": 2}})"); },
       Outcome::CopiedAside},
      {"overflow", [](const fs::path& p) { Write(p, R"({"format":1,"ints":{"MoneyData_Value":1e345,"FuelUpgradeLevel":2}})"); },
       Outcome::CopiedAside},
  };
  return files;
}

// What a path is, for comparing before and after: its kind, a link's
// target, a file's bytes.
std::string Snapshot(const fs::path& path) {
  const fs::file_status status = fs::symlink_status(path);
  if (fs::is_symlink(status)) return "link to " + fs::read_symlink(path).string();
  if (fs::is_directory(status)) return "folder";
  if (fs::is_fifo(status)) return "pipe";
  if (fs::is_regular_file(status)) return "file " + engine::ReadWholeFile(path).value_or("?");
  return "nothing";
}

std::vector<fs::path> Asides(const fs::path& folder, const std::string& name) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(name + ".corrupt-")) found.push_back(entry.path());
  return found;
}

// The game starts over a data folder holding an odd file in place of its
// preferences (and, where the kind applies, of its analytics log), plays a
// level to its win, and leaves the odd file as it was: in place, or its
// bytes beside it when it was not understood.
TEST(OddSavedData, TheGameStartsAndPlaysOverEachOddFileAndLeavesItAsItWas) {
  ZA_SKIP_IN_BROWSER_BUILD("named pipes and devices");
  for (const OddFile& odd : OddFiles()) {
    SCOPED_TRACE(odd.name);
    const fs::path data = testing_support::MakeTempDir(std::string("odd-") + odd.name);
    const fs::path prefs = data / "prefs.json", log = data / "analytics.jsonl";
    odd.make(prefs);
    const bool logToo = odd.outcome == Outcome::LeftAlone && odd.name != std::string("newer format");
    if (logToo) odd.make(log);
    const std::string before = odd.name == std::string("huge") ? "" : Snapshot(prefs);
    const std::string logBefore = logToo ? Snapshot(log) : "";

    std::vector<engine::DataFolder::Notice> notices;
    {
      GameSession session(Options(data));
      EXPECT_EQ(session.PlayLevel(), GameSession::Result::Won) << session.SummaryLine();
      notices = session.world().dataFolder().notices();
      for (const auto& notice : notices) EXPECT_TRUE(ZIDIV::LanguageManager::HasText(notice.key)) << notice.key;
      if (odd.outcome == Outcome::CopiedAside) {
        EXPECT_EQ(session.world().prefs().GetInt("FuelUpgradeLevel"), 2) << "the values that read are played";
      }
    }

    if (odd.outcome == Outcome::LeftAlone) {
      EXPECT_EQ(Snapshot(prefs), before);
      EXPECT_TRUE(Asides(data, "prefs.json").empty());
      ASSERT_FALSE(notices.empty()) << "the player is told this run does not save";
      EXPECT_TRUE(notices[0].key.starts_with("notice_prefs_")) << notices[0].key;
      EXPECT_EQ(notices[0].arguments, std::vector<std::string>{"prefs.json"});
    } else {
      EXPECT_TRUE(notices.empty()) << (notices.empty() ? "" : notices[0].key);
      const std::vector<fs::path> asides = Asides(data, "prefs.json");
      ASSERT_EQ(asides.size(), 1u);
      if (odd.name == std::string("huge")) {
        EXPECT_EQ(fs::file_size(asides[0]), 64u << 20);
      } else {
        EXPECT_EQ("file " + engine::ReadWholeFile(asides[0]).value_or("?"), before);
      }
      // The level won is on disk in a preferences file of the game's own.
      EXPECT_EQ(engine::PreferenceStore(prefs).GetInt("CurrentLevelID"), 1);
    }
    if (logToo) {
      EXPECT_EQ(Snapshot(log), logBefore);
    }
  }
}

// Two copies of the game on one data folder: the second finds it in use,
// plays without saving and says so; the first one's progress stays.
TEST(OddSavedData, ASecondCopyOnTheSameFolderPlaysWithoutSaving) {
  ZA_SKIP_IN_BROWSER_BUILD("a lock on the folder between processes");
  const fs::path data = testing_support::MakeTempDir("two-copies");
  GameSession first(Options(data));
  first.world().prefs();  // the first copy is up and holds the folder
  {
    GameSession second(Options(data));
    EXPECT_EQ(second.PlayLevel(), GameSession::Result::Won) << second.SummaryLine();
    const auto& notices = second.world().dataFolder().notices();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices[0].key, "notice_folder_in_use");
    EXPECT_TRUE(ZIDIV::LanguageManager::HasText(notices[0].key));
    EXPECT_FALSE(second.world().dataFolder().savingAllowed());
  }
  EXPECT_FALSE(fs::exists(data / "prefs.json")) << "the second copy wrote nothing";
  EXPECT_FALSE(fs::exists(data / "analytics.jsonl"));
  EXPECT_EQ(first.PlayLevel(), GameSession::Result::Won) << first.SummaryLine();
  first.world().FlushSavedData();
  EXPECT_EQ(engine::PreferenceStore(data / "prefs.json").GetInt("CurrentLevelID"), 1);
}

}  // namespace
