/*
 * Runs whole headless game sessions and judges them by what they leave behind: the result, the
 * event trace, the preferences, the log and the recorded sounds. Level tests call PlayLevel
 * directly, while flow tests turn on the menus and either let the bot go through them or tap
 * objects themselves, frame by frame. Where a trace file is read, the session lives in an inner
 * scope or a temporary, so it is destroyed before the file is opened. State passes between two
 * sessions only through a shared data directory or a recorded input file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/content/ContentError.h"
#include "app/runner/GameSession.h"
#include "app/runner/RunnerOptions.h"
#include "combat/weapon/Weapon.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/events/EventTrace.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneFixture.h"

namespace {

// The fixed seed keeps runs comparable, and the data directory made from the tag holds what a
// session saves. Copying the returned options keeps that directory, which is how a test starts a
// second session on the first one's data. Bot and menus are off unless a test turns them on.
RunnerOptions Options(const std::string& tag) {
  RunnerOptions o;
  o.headless = true;
  o.seed = 3;
  o.dataDir = testing_support::MakeTempDir(tag).string();
  o.maxLevelSeconds = 300;
  o.flow = false;
  return o;
}

// A file that can't be opened gives an empty list, not an error, so callers need a check that an
// empty list would fail.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Counts lines, not occurrences. The closing quote is part of the search, so "shot" can't match a
// longer event name that starts with it. The match is on raw text, so it needs a trace written
// without a space after the colon.
int Count(const std::vector<std::string>& lines, const std::string& event) {
  int n = 0;
  for (const auto& l : lines) n += l.find("\"ev\":\"" + event + "\"") != std::string::npos;
  return n;
}

TEST(GameRun, TheBotWinsLevelOne) {
  RunnerOptions o = Options("bot");
  o.bot = true;
  GameSession session(o);
  EXPECT_EQ(session.PlayLevel(), GameSession::Result::Won) << session.SummaryLine();
  auto& trace = session.world().service<engine::EventTrace>();
  int zombies = 0;
  // The expected count is summed from the loaded config, so the test still holds when the designer
  // changes the waves. With waves of 3 and 4 zombies it would ask for 7 deaths and 35 bills, five
  // a zombie.
  for (const auto& wave : session.config().levels[0].waves) zombies += static_cast<int>(wave.zombies.size());
  EXPECT_EQ(trace.count("zombie_died"), zombies);
  EXPECT_EQ(trace.count("bill_spawned"), 5 * zombies);
  EXPECT_EQ(trace.count("level_won"), 1);
}

TEST(GameRun, LevelStartsTheRunThereAndTheProgressFollows) {
  RunnerOptions o = Options("start-level");
  o.bot = true;
  // Start levels count from 1, while the trace's index and CurrentLevelID count from 0. Level 3 is
  // thus index 2 in the trace, and winning it moves the stored number to 3.
  o.startLevel = 3;
  o.tracePath = (std::filesystem::path(o.dataDir) / "trace.jsonl").string();
  {
    GameSession session(o);
    EXPECT_EQ(session.PlayLevel(), GameSession::Result::Won) << session.SummaryLine();
    EXPECT_EQ(session.world().prefs().GetInt("CurrentLevelID", 0), 3);
  }
  const auto lines = ReadLines(o.tracePath);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(Count(lines, "level_instantiated"), 1);
  for (const auto& l : lines) {
    if (l.find("level_instantiated") != std::string::npos) {
      EXPECT_NE(l.find("\"index\":2"), std::string::npos) << l;
    }
  }

  // A level out of reach is refused by the constructor, before anything is played.
  o.startLevel = 1000;
  EXPECT_THROW(GameSession{o}, ContentError);
}

// Parse returns an optional that holds a value when it refuses the arguments and is empty when it
// accepts them, so has_value() being true is the refusal wanted here.
TEST(RunnerOptionsParse, LevelIsRefusedWhereItCannotHold) {
  const std::vector<std::vector<std::string>> refused = {
      {"--level", "0"}, {"--level", "x"}, {"--level"}, {"--level", "2", "--record", "r.jsonl"},
      {"--level", "2", "--replay", "r.jsonl"}, {"--level", "2", "--balance"}};
  for (const auto& args : refused) {
    RunnerOptions o;
    // The size check in the message matters for the case that passes "--level" with no value,
    // where args[1] would be out of bounds.
    EXPECT_TRUE(RunnerOptions::Parse(args, o).has_value()) << args[0] << " " << (args.size() > 1 ? args[1] : "");
  }
  RunnerOptions o;
  EXPECT_FALSE(RunnerOptions::Parse({"--level", "4", "--bot"}, o).has_value());
  EXPECT_EQ(o.startLevel, 4);
}

// With neither bot nor input nothing fires, so the zombies reach the weapon unhindered. The trace
// has to show this too: no shot at all, but hits on the weapon and a death.
TEST(GameRun, ZombiesLeftAloneBreakTheWeapon) {
  RunnerOptions o = Options("alone");
  o.tracePath = (std::filesystem::path(o.dataDir) / "trace.jsonl").string();
  {
    GameSession session(o);
    EXPECT_EQ(session.PlayLevel(), GameSession::Result::Lost) << session.SummaryLine();
    // At most zero rather than exactly zero, since this leaves room for a last hit that takes more
    // than the health left.
    EXPECT_LE(session.scene().weapon->currentHealth(), 0);
  }
  const auto lines = ReadLines(o.tracePath);
  EXPECT_EQ(Count(lines, "shot"), 0);
  EXPECT_GE(Count(lines, "weapon_hit"), 12);
  EXPECT_GE(Count(lines, "player_death"), 1);
}

// The first session writes both its input and its trace; the second has no bot and is driven by
// that input alone. Each temporary session ends with its statement, so the recording is complete
// before the replay opens it.
TEST(GameRun, AReplayGivesTheSameTraceEventForEvent) {
  RunnerOptions record = Options("record");
  record.bot = true;
  record.recordPath = (std::filesystem::path(record.dataDir) / "input.jsonl").string();
  record.tracePath = (std::filesystem::path(record.dataDir) / "first.jsonl").string();
  { GameSession(record).PlayLevel(); }

  // The replay has a data directory of its own, so progress saved by the recorded run can't change
  // how it starts.
  RunnerOptions replay = Options("replay");
  replay.replayPath = record.recordPath;
  replay.tracePath = (std::filesystem::path(replay.dataDir) / "second.jsonl").string();
  { GameSession(replay).PlayLevel(); }

  const auto first = ReadLines(record.tracePath);
  const auto second = ReadLines(replay.tracePath);
  // This also keeps the subtraction of 5 below from wrapping around, as sizes are unsigned.
  ASSERT_GT(first.size(), 50u);
  // The replay stops when its tape does; everything up to there matches.
  ASSERT_GE(second.size(), first.size() - 5);
  // The last five lines of the first trace are left out. With 200 lines, the second trace needs at
  // least 195, and indices 0 to 194 are compared. Adding 5 to i instead of subtracting it from the
  // size avoids unsigned wrap, and the fatal assertion stops at the first difference.
  for (std::size_t i = 0; i + 5 < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "line " << i;
}

TEST(GameFlowRun, TheBotPlaysFiveLevelsThroughMenusAndWindows) {
  RunnerOptions o = Options("flow");
  o.flow = true;
  o.bot = true;
  o.tracePath = (std::filesystem::path(o.dataDir) / "trace.jsonl").string();
  {
    GameSession session(o);
    session.PlayThroughFlow(5);
    EXPECT_EQ(session.summary().won, 5) << session.SummaryLine();
    // Five wins from a fresh directory take the zero-based level number from 0 to 5.
    EXPECT_EQ(session.world().prefs().GetInt("CurrentLevelID", 0), 5);
  }
  const auto lines = ReadLines(o.tracePath);
  EXPECT_EQ(Count(lines, "level_won"), 5);
  EXPECT_GE(Count(lines, "level_loaded"), 5);
  EXPECT_EQ(Count(lines, "window_opened"), 5);
  EXPECT_GE(Count(lines, "analytics"), 10);
  // Money and the level number are there for the next run of the program.
  RunnerOptions again = o;
  again.tracePath.clear();
  GameSession next(again);
  EXPECT_EQ(next.world().prefs().GetInt("CurrentLevelID", 0), 5);
  // The bound comes to 600. The default of 0 is far below it, so money that was never saved fails
  // as well.
  EXPECT_GT(next.world().prefs().GetInt("MoneyData_Value", 0), 100 + 5 * 100);
}

}  // namespace

namespace {

// Taps what the screen shows at an object's centre, as a person would.
void TapObject(GameSession& session, const char* name) {
  engine::World& w = session.world();
  engine::GameObject* object = w.Find(name);
  // A fatal assertion returns from this helper only, and the calling test carries on. Such
  // assertions also need the function to return void.
  ASSERT_NE(object, nullptr) << name << " is not on screen";
  // The point is worked out before the press, as the frames that follow may move the object or
  // unload its scene.
  const engine::Vector2 at = object->GetComponent<engine::RectTransform>()->GetPixelRect().center();
  w.input().SetPointer(at, true);
  // The pointer stays down for one full frame before it is released, so the game sees the press
  // and the release in separate frames.
  session.Frame();
  w.input().SetPointer(at, false);
  for (int i = 0; i < 40; ++i) session.Frame();  // fades and loads
}

TEST(GameFlowRun, TheOptionsWindowOpensTheShowcaseAndTheDemoAndBackLeadsToTheGame) {
  RunnerOptions o = Options("side");
  o.flow = true;
  GameSession session(o);
  session.StartForTests();
  auto& scenes = session.world().service<engine::SceneManager>();
  // Both side scenes are visited in one session, so the second round also proves that the way back
  // from the first left the menu usable.
  for (const char* side : {"KitButton", "DemoButton"}) {
    TapObject(session, "OptionsButton");
    EXPECT_EQ(session.world().time().timeScale(), 0.f) << "the options pause the game";
    TapObject(session, side);
    // The button name is a char pointer; wrapping the other side in std::string makes this compare
    // text and not addresses.
    EXPECT_EQ(scenes.activeSceneName(), side == std::string("KitButton") ? "kit" : "demo");
    EXPECT_EQ(session.world().time().timeScale(), 1.f);
    TapObject(session, "BackButton");
    for (int i = 0; i < 60; ++i) session.Frame();
    EXPECT_EQ(scenes.activeSceneName(), "game");
    EXPECT_NE(session.world().Find("MenuTouchArea"), nullptr) << "back in the menu";
  }
}

// A missing object or text comes back as a marker string instead of stopping the test, so the
// failed comparison itself shows what was missing.
std::string LabelOf(GameSession& session, const char* name) {
  engine::GameObject* object = session.world().Find(name);
  if (!object) return "(no " + std::string(name) + ")";
  const auto* text = object->GetComponentInChildren<engine::Text>(true);
  return text ? text->text() : "(no text)";
}

TEST(GameFlowRun, AFrenchSystemGetsTheGameInFrenchAndTheOptionsChoiceSurvivesARestart) {
  RunnerOptions o = Options("language");
  o.flow = true;
  o.systemLocale = "fr_FR.UTF-8";
  {
    GameSession session(o);
    session.StartForTests();
    EXPECT_EQ(LabelOf(session, "ShopButton"), "BOUTIQUE");
    TapObject(session, "OptionsButton");
    EXPECT_EQ(LabelOf(session, "LanguageButton"), "Français");
    TapObject(session, "LanguageButton");  // the next language of the table
    EXPECT_EQ(LabelOf(session, "LanguageButton"), "Español");
    EXPECT_EQ(LabelOf(session, "ShopButton"), "TIENDA") << "texts already on screen change too";
  }
  // The same options mean the same data directory and still the French locale, so only the saved
  // choice can explain the Spanish label.
  GameSession restarted(o);
  restarted.StartForTests();
  EXPECT_EQ(LabelOf(restarted, "ShopButton"), "TIENDA") << "the choice wins over the system's language";
}

}  // namespace

namespace {

TEST(GameFlowRun, ShotsHitsDeathsAndBillsAreHeardOverTheMusic) {
  RunnerOptions o = Options("sound");
  o.flow = true;
  o.bot = true;
  GameSession session(o);
  session.PlayThroughFlow(1);
  std::map<std::string, int> played;
  for (const engine::PlayedSound& s : session.world().service<engine::AudioSystem>().recording()->played()) ++played[s.clip];
  // Indexing the map gives 0 for a clip that was never played, so a silent one fails under its own
  // name.
  for (const char* clip : {"shot", "hit", "explosion", "death", "bill", "music"})
    EXPECT_GT(played[clip], 0) << clip;
}

TEST(GameFlowRun, AMissingSoundIsSaidOnceAtLoadAndTheGamePlaysOnWithoutIt) {
  RunnerOptions o = Options("missing-sound");
  const std::filesystem::path content = std::filesystem::path(o.dataDir) / "content";
  // The test deletes from a copy in its own data directory, so the content shared with other tests
  // stays whole.
  std::filesystem::copy(engine::Application::DefaultContentPath(), content, std::filesystem::copy_options::recursive);
  std::filesystem::remove(content / "sounds" / "shot.wav");
  o.contentDir = content.string();
  o.flow = true;
  o.bot = true;
  // The capture has to exist before the session, because the missing file is reported while the
  // session loads.
  engine::LogCapture log;
  GameSession session(o);
  session.PlayThroughFlow(1);
  EXPECT_EQ(session.summary().won, 1);
  // More than ten shots must have been fired, otherwise a single message would not prove that
  // shots add none.
  EXPECT_GT(session.world().service<engine::EventTrace>().count("shot"), 10);
  std::size_t said = 0;
  // Each find starts one character after the last match, and the loop ends at npos, so every
  // mention in the log is counted.
  for (std::size_t at = 0; (at = log.text().find("shot.wav", at)) != std::string::npos; ++at) ++said;
  EXPECT_EQ(said, 1u) << log.text();
  EXPECT_TRUE(log.Contains("sounds/shot.wav: not found")) << log.text();
  EXPECT_FALSE(log.Contains("without a clip")) << "nothing more a shot";
}

}  // namespace
