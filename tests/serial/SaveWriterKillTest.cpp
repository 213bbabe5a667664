#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file/AtomicFile.h"
#include "platform/file/DataFolder.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsFile.h"
#include "tests/platform/TempFolder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A whole file that shows at a glance whether it is one version, whole.
std::string Record(int n) {
  std::string body;
  for (int i = 0; i < 2000; ++i) body += std::to_string(n) + "\n";
  return body;
}

// The game as the disk sees it: every frame changes the preferences, the
// kit's record and the log, telling the parent the frame just before it hands
// it over (a kill between the two then never leaves a frame on disk that the
// parent was not told of).
[[noreturn]] void SaveForever(const fs::path& folder, int tell) {
  DataFolder data(folder);
  PreferenceStore prefs(folder / "prefs.json", data);
  std::string record;
  for (int n = prefs.GetInt("frame", 0) + 1;; ++n) {
    if (::write(tell, &n, sizeof n) != sizeof n) ::_exit(3);
    prefs.SetInt("frame", n);
    prefs.SetString("pad", std::string(4000, static_cast<char>('a' + n % 26)));
    prefs.SaveLater();
    record = Record(n);
    data.writer().Replace(folder / "Save.s", record);
    data.writer().Append(folder / "log.jsonl", std::to_string(n) + "\n");
    ::usleep(1000);
  }
}

struct Told {
  int frame;
  Clock::time_point at;
};

// Frames the child handed over, as they come, until `until`.
void Listen(int from, Clock::time_point until, std::vector<Told>& told) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return;
    pollfd wait{from, POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(left)) <= 0) continue;
    int frame = 0;
    if (::read(from, &frame, sizeof frame) == sizeof frame) told.push_back({frame, Clock::now()});
  }
}

// kill -9 at any moment: each file is the old or the new version, never a
// mixture, and nothing handed over more than a quarter of a second before
// the kill is lost. A run after the kill starts from what is there.
TEST(SaveWriterKill, EveryFileIsWholeAndNoChangeOlderThanAQuarterSecondIsLost) {
  testing::TempFolder temp;
  std::mt19937 random(12345);
  int lastFrame = 0;
  for (int kill = 0; kill < 12; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(channel[0]);
      SaveForever(temp.path(), channel[1]);
    }
    ::close(channel[1]);
    std::vector<Told> told;
    const auto killAt = Clock::now() + std::chrono::milliseconds(280 + random() % 120);
    Listen(channel[0], killAt, told);
    ::kill(child, SIGKILL);
    const auto killed = Clock::now();
    int status = 0;
    ::waitpid(child, &status, 0);
    // Frames the child handed over but the listener had not read yet still count
    // as handed over: the pipe holds them until its reader takes them (at the kill).
    for (int frame = 0; ::read(channel[0], &frame, sizeof frame) == sizeof frame;) told.push_back({frame, killed});
    ::close(channel[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
    ASSERT_FALSE(told.empty());

    // The newest frame handed over a quarter of a second before the kill must be on disk.
    int due = 0;
    for (const Told& t : told)
      if (killed - t.at >= std::chrono::milliseconds(250)) due = t.frame;
    const int newest = told.back().frame;
    EXPECT_GT(told.front().frame, lastFrame) << "a new run goes on from the frame on disk";

    const FileRead prefs = ReadFile(temp / "prefs.json");
    ASSERT_EQ(prefs.status, FileRead::Status::Read);
    const PrefsFile::Parsed parsed = PrefsFile::Parse(prefs.bytes);
    ASSERT_TRUE(parsed.usable) << parsed.problem;
    EXPECT_TRUE(parsed.dropped.empty());
    const int frame = std::get<int>(parsed.values.at("frame"));
    EXPECT_GE(frame, due);
    EXPECT_LE(frame, newest);
    EXPECT_EQ(std::get<std::string>(parsed.values.at("pad")), std::string(4000, static_cast<char>('a' + frame % 26)));

    const std::string record = ReadWholeFile(temp / "Save.s").value_or("");
    const int recorded = std::atoi(record.c_str());
    EXPECT_EQ(record, Record(recorded)) << "a whole version";
    EXPECT_GE(recorded, due);

    std::istringstream log(ReadWholeFile(temp / "log.jsonl").value_or(""));
    int logged = 0;
    for (std::string line; std::getline(log, line);) {
      ASSERT_FALSE(line.empty());
      ASSERT_EQ(line.find_first_not_of("0123456789"), std::string::npos) << line;
      logged = std::max(logged, std::stoi(line));
    }
    EXPECT_GE(logged, due);
    lastFrame = frame;
  }

  // The next start removes what the kills left half written, and nothing else.
  { DataFolder data(temp.path()); }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(temp.path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Save.s", "log.jsonl", "prefs.json"}));
}

}  // namespace
}  // namespace engine
