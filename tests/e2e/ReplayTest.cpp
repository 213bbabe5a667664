/*
 * Records bot runs to a file, replays them and compares the two event traces line by line. The
 * tests cover a replay started over a folder with other progress, damaged or foreign recordings,
 * changed content, and scenes other than the game's own flow. A recording's header carries the
 * settings, the starting data and a hash of the content, and the lines after it are input frames.
 * A recording session must have ended before its file is read or replayed, which is why Play and
 * RunHeadless keep the session to themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/GameSession.h"
#include "app/runner/HeadlessRunner.h"
#include "app/runner/InputRecording.h"
#include "platform/app/Application.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/support/SceneFixture.h"

namespace {

namespace fs = std::filesystem;

RunnerOptions Options(const fs::path& data) {
  RunnerOptions o;
  o.headless = true;
  o.seed = 3;
  o.dataDir = data.string();
  o.maxLevelSeconds = 300;
  return o;
}

// The trace without its real-time stamps, which no two runs share.
std::vector<std::string> Trace(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  // Removes the field together with its comma: {"a":1,"rt":0.52,"b":2} becomes {"a":1,"b":2}. The
  // field must therefore not be the last in its line.
  const std::regex realTime("\"rt\":[^,]*,");
  for (std::string line; std::getline(in, line);) lines.push_back(std::regex_replace(line, realTime, ""));
  return lines;
}

// Maps each path under the folder to its bytes, so comparing two such maps shows a file added,
// removed or changed. Reading in binary keeps the bytes as they are on disk.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[fs::relative(entry.path(), folder).string()] = bytes.str();
  }
  return files;
}

// The session is destroyed on return, so callers can then read what it wrote or open its folder
// again.
void Play(RunnerOptions o, int levels) {
  GameSession session(o);
  session.PlayThroughFlow(levels);
}

TEST(Replay, IntoAFolderWithOtherProgressPlaysTheRecordedRunAndLeavesTheFolderAsItWas) {
  const fs::path root = testing_support::MakeTempDir("replay");
  const fs::path started = root / "started", other = root / "other";
  fs::create_directories(started);
  fs::create_directories(other);
  RunnerOptions progress = Options(started);
  progress.bot = true;
  Play(progress, 1);  // the recorded run starts at level 2 with money

  // Copied from the options before, folder included, so recording begins from the progress just
  // saved there.
  RunnerOptions record = progress;
  record.levels = 2;
  record.recordPath = (root / "run.jsonl").string();
  record.tracePath = (root / "first.jsonl").string();
  Play(record, record.levels);

  // A different seed and three levels give this folder progress that cannot be mistaken for the
  // recording's start.
  RunnerOptions elsewhere = Options(other);
  elsewhere.bot = true;
  elsewhere.seed = 11;
  Play(elsewhere, 3);
  const auto before = Files(other);
  ASSERT_FALSE(before.empty());

  // Another seed, frame time and folder on the command line: the recording's win, and each is named.
  RunnerOptions replay = Options(other);
  replay.seed = 5;
  replay.frameTime = 1.f / 30.f;
  // Names the options as if typed on the command line; the three notes checked at the end answer
  // them in this order.
  replay.given = {"--seed", "--frame-time", "--data-dir"};
  replay.replayPath = record.recordPath;
  replay.tracePath = (root / "second.jsonl").string();
  std::vector<std::string> notes;
  fs::path folder;
  {
    GameSession session(replay);
    notes = session.replayNotes();
    // Copied out because the folder is looked for again after the session is gone.
    folder = session.options().dataDir;
    EXPECT_EQ(session.options().seed, 3u);
    EXPECT_NE(folder, other);
    // The recorded run's start, not the other folder's.
    EXPECT_EQ(session.world().prefs().GetInt("CurrentLevelID", 0), 1);
    // The replay's own options never set a level count; it comes from the recording, which was
    // made with 2.
    session.PlayThroughFlow(session.options().levels);
    EXPECT_EQ(session.summary().won, 2);
  }
  const auto first = Trace(record.tracePath), second = Trace(replay.tracePath);
  // Two empty traces would be equal too, so a real length is required first.
  ASSERT_GT(first.size(), 100u);
  EXPECT_EQ(first, second);
  EXPECT_EQ(Files(other), before);
  EXPECT_FALSE(fs::exists(folder)) << "the temporary folder goes with the replay";
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0], "--seed 5 disagrees with the recording, made with 3; the recording's is used");
  // The frame time of 1/30 is printed with six significant digits.
  EXPECT_NE(notes[1].find("--frame-time 0.0333333 disagrees"), std::string::npos) << notes[1];
  EXPECT_NE(notes[2].find("--data-dir is not used"), std::string::npos) << notes[2];
}

TEST(Replay, ARecordingItCannotPlayIsRefusedWithWhyAndExitCodeTwo) {
  const fs::path root = testing_support::MakeTempDir("refused");
  RunnerOptions record = Options(root / "data");
  record.bot = true;
  record.frames = 30;
  record.recordPath = (root / "good.jsonl").string();
  Play(record, 1);
  std::ifstream in(record.recordPath);
  std::string header, frame;
  // The first two lines of a good recording, its header and one input frame, are the material for
  // the bad files below.
  std::getline(in, header);
  std::getline(in, frame);
  ASSERT_NE(header.find("\"format\":1"), std::string::npos) << header;

  // Replaces the first match and fails when there is none, since an unchanged header would make a
  // case test nothing.
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  // Each message starts with the number of the line at fault: a good header and frame put a broken
  // third line at :3:. The frame time case keeps the JSON valid by moving the old value to another
  // key, so "frameTime":0.5 would turn into "frameTime":1e300,"x":0.5.
  const struct {
    std::string text, message;
  } cases[] = {
      {frame + "\n" + frame + "\n", ":1: no recording header"},
      {"", ":1: empty, not a recording"},
      {"{\"recording\": \"zombie-arena recording\", \"format\": 1}\n", ":1: the header lacks a field"},
      {replace(header, "\"format\":1", "\"format\":2") + "\n", ":1: a recording of format 2, this game plays format 1"},
      {replace(header, "\"frameTime\":", "\"frameTime\":1e300,\"x\":") + "\n", ":1: the frame time must lie between 0 and 0.25 s"},
      {replace(header, "\"data\":{}", "\"data\":{\"../escape\":\"\"}") + "\n", ":1: a saved file's name leads outside the data folder"},
      {replace(header, "\"data\":{}", "\"data\":{\"prefs.json\":\"@@@\"}") + "\n", ":1: a saved file's bytes are damaged"},
      {header + "\n" + frame + "\n{\"p\": [1, 2\n", ":3: not an input frame (not JSON)"},
      {header + "\n" + frame + "\n" + frame + "\n{\"q\": 1}\n", ":4: not an input frame (input frame: \"q\" is not a member"},
  };
  for (const auto& c : cases) {
    const fs::path file = root / "bad.jsonl";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens it.
    std::ofstream(file, std::ios::trunc) << c.text;
    try {
      InputRecording::Load(file);
      ADD_FAILURE() << "played: " << c.message;
    } catch (const ContentError& e) {
      const std::string message = e.what();
      // Position 0 means the message begins with the file's path and the expected text; what
      // follows may be longer.
      EXPECT_EQ(message.find(file.string() + c.message), 0u) << message;
      EXPECT_TRUE(message.ends_with("; it cannot be replayed")) << message;
    }
    RunnerOptions replay = Options(root / "data");
    replay.replayPath = file.string();
    // The same file goes through the whole runner, where the refusal must arrive as exit code 2
    // and not as an exception.
    EXPECT_EQ(RunHeadless(replay), 2) << c.message;
  }
  RunnerOptions missing = Options(root / "data");
  missing.replayPath = (root / "missing.jsonl").string();
  EXPECT_EQ(RunHeadless(missing), 2);
}

// A recording names the content it was made on. Played on other content it
// still plays, saying so; a recording from before the field plays quietly.
TEST(Replay, OnOtherContentTheReplayPlaysAndSaysSo) {
  const fs::path root = testing_support::MakeTempDir("content");
  const fs::path shipped = engine::Application::DefaultContentPath(), edited = root / "content";
  fs::copy(shipped, edited, fs::copy_options::recursive);
  {
    // A newline after the JSON leaves its meaning alone but changes the bytes, which is what the
    // hash is taken over.
    std::ofstream(edited / "game.json", std::ios::app) << "\n";  // one byte more, nothing else
  }
  RunnerOptions record = Options(root / "data");
  record.bot = true;
  record.frames = 30;
  record.recordPath = (root / "run.jsonl").string();
  Play(record, 1);
  std::ifstream in(record.recordPath);
  std::string header, rest, line;
  std::getline(in, header);
  while (std::getline(in, line)) rest += line + "\n";
  const std::string hash = InputRecording::ContentHash(shipped);
  ASSERT_NE(header.find("\"content\":\"" + hash + "\""), std::string::npos) << header;
  EXPECT_NE(InputRecording::ContentHash(edited), hash);
  std::string older = header;
  // Cuts the whole field out: 11 characters up to and including the opening quote, the hash, then
  // 2 for the closing quote and the comma. The field must be followed by another one for the
  // header to stay valid.
  older.erase(older.find("\"content\":"), std::string("\"content\":\"").size() + hash.size() + 2);
  std::ofstream(root / "older.jsonl") << older << "\n" << rest;

  const struct {
    std::string file;
    fs::path content;
    bool told;
  } cases[] = {
      {"run.jsonl", shipped, false},
      {"run.jsonl", edited, true},
      {"older.jsonl", edited, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + " on " + c.content.string());
    // No command line options are named here, so the only note that may appear is the one about
    // content.
    RunnerOptions replay = Options(root / "data");
    replay.contentDir = c.content.string();
    replay.replayPath = (root / c.file).string();
    GameSession session(replay);
    const std::vector<std::string> notes = session.replayNotes();
    const bool told = std::any_of(notes.begin(), notes.end(), [&](const std::string& note) {
      return note == "recorded on other content (" + hash + "), this content is " +
                         InputRecording::ContentHash(edited) + "; the replay may not match";
    });
    EXPECT_EQ(told, c.told) << (notes.empty() ? "no notes" : notes.back());
    // Exactly one note or none, so a quiet replay must be quiet about everything.
    EXPECT_EQ(notes.size(), c.told ? 1u : 0u);
    session.PlayThroughFlow(1);
    EXPECT_GT(session.world().time().frameCount(), 0);
  }
}

TEST(Replay, TheKitShowcaseAndTheDemoRecordAndReplayTooAndTheHeadlessRunnerRefusesWhatItCannotDo) {
  const fs::path root = testing_support::MakeTempDir("scenes");
  for (const char* scene : {"kit", "demo"}) {
    RunnerOptions record = Options(root / scene);
    record.scene = scene;
    record.bot = true;
    record.frames = 400;
    record.recordPath = (root / (std::string(scene) + ".jsonl")).string();
    record.tracePath = (root / (std::string(scene) + "-first.jsonl")).string();
    // Stops here on failure, since the replay below needs the recording.
    ASSERT_EQ(RunHeadless(record), 0);
    // Scene, bot and frame count are left unset on purpose: the replay has to take the run from
    // the recording.
    RunnerOptions replay = Options(root / scene);
    replay.replayPath = record.recordPath;
    replay.tracePath = (root / (std::string(scene) + "-second.jsonl")).string();
    ASSERT_EQ(RunHeadless(replay), 0);
    const auto first = Trace(record.tracePath);
    EXPECT_GE(first.size(), 3u) << scene;
    EXPECT_EQ(first, Trace(replay.tracePath)) << scene;
  }
  // Headless with neither a bot nor a recording there is nobody to play, and the runner refuses
  // with 2.
  RunnerOptions nobody = Options(root / "nobody");
  EXPECT_EQ(RunHeadless(nobody), 2);
  RunnerOptions screenshot = Options(root / "nobody");
  // With a bot set, the missing player is ruled out as the reason for the refusal, which leaves
  // the screenshot.
  screenshot.bot = true;
  screenshot.screenshotPath = (root / "x.png").string();
  EXPECT_EQ(RunHeadless(screenshot), 2);
  EXPECT_FALSE(fs::exists(root / "x.png"));
}

}  // namespace
