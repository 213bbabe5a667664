/*
 * Runs a session on a temporary copy of the content folder, rewrites its game.json and steps
 * frames until the watcher should have reacted. The stages depend on each other: a good edit, two
 * broken ones made from it, then the original text, each starting from the state the last one
 * left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/runner/GameSession.h"
#include "combat/weapon/Weapon.h"
#include "platform/core/GameObject.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/BrowserBuildSkip.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::string& text) {
  // The stream is a temporary that closes at the end of the statement, so the text is handed to
  // the file before the session steps again.
  std::ofstream(file, std::ios::trunc) << text;
}

// Changes the first match only. If there is none the expectation fails and the text comes back
// unchanged, so a renamed setting in the content shows up here.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A designer's edits while the game runs: a good one restarts the level with
// it, a broken one says what is wrong and keeps what last loaded.
TEST(WatchContent, AnEditRestartsTheLevelAndABrokenOneKeepsTheLastGoodContent) {
  ZA_SKIP_IN_BROWSER_BUILD("file times finer than a second");
  const fs::path content = testing_support::MakeTempDir("watched-content");
  const char* shipped = std::getenv("ZA_CONTENT_DIR");
  // Without the variable, "content" is taken relative to the working directory. Working on a copy
  // keeps the edits below out of the source folder.
  fs::copy(shipped ? shipped : "content", content, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const fs::path file = content / "game.json";
  const std::string original = Read(file);

  RunnerOptions o;
  o.headless = true;
  // With the flow off there is no menu to pass; the test enters the level itself.
  o.flow = false;
  o.watchContent = true;
  o.contentDir = content.string();
  o.dataDir = testing_support::MakeTempDir("watched-data").string();
  GameSession session(o);
  session.EnterLevel();
  for (int i = 0; i < 60; ++i) session.Frame();
  const int designed = session.config().weaponHealth;
  // Full health after 60 frames gives the later checks a known baseline.
  ASSERT_EQ(session.scene().weapon->currentHealth(), designed);

  const std::string stronger = Replaced(original, "\"health\": 12", "\"health\": 31");
  Write(file, stronger);
  for (int i = 0; i < 40; ++i) session.Frame();
  EXPECT_EQ(session.config().weaponHealth, 31);
  EXPECT_EQ(session.scene().weapon->currentHealth(), 31) << "the level started again with the new gun";
  EXPECT_TRUE(session.scene().weapon->active());
  EXPECT_TRUE(session.contentError().empty());

  struct Broken {
    std::string text, message;
  };
  // The first text is still valid JSON with a value out of range, so the message names the
  // setting. The second is cut off halfway and cannot be parsed, so the message names the file.
  const Broken broken[] = {
      {Replaced(stronger, "\"health\": 31", "\"health\": -31"), "weapon.health"},
      {stronger.substr(0, stronger.size() / 2), "game.json"},
  };
  for (const Broken& b : broken) {
    // Taken before the edit: finding the same pointer afterwards shows that the level was not
    // rebuilt.
    Weapon* weapon = session.scene().weapon;
    Write(file, b.text);
    for (int i = 0; i < 40; ++i) session.Frame();
    EXPECT_NE(session.contentError().find(b.message), std::string::npos) << session.contentError();
    engine::GameObject* shown = session.world().Find("Content Error UI");
    ASSERT_NE(shown, nullptr) << "the message is on screen";
    EXPECT_EQ(session.config().weaponHealth, 31) << "the last good content stays";
    EXPECT_EQ(session.scene().weapon, weapon) << "a broken edit does not restart the level";
  }

  // Recovers straight from the broken state, and the designed health shows that the level
  // restarted too.
  Write(file, original);
  for (int i = 0; i < 40; ++i) session.Frame();
  EXPECT_TRUE(session.contentError().empty());
  EXPECT_EQ(session.world().Find("Content Error UI"), nullptr) << "the message goes once the file loads";
  EXPECT_EQ(session.scene().weapon->currentHealth(), designed);
}

}  // namespace
