#include "platform/file/SaveWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/file/AtomicFile.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/BrowserBuildSkip.h"

namespace engine {
namespace {

// Without threads (the browser build) the writer only works on the caller's thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr SaveWriter::Mode kModes[] = {SaveWriter::Mode::Synchronous};
#else
constexpr SaveWriter::Mode kModes[] = {SaveWriter::Mode::Background, SaveWriter::Mode::Synchronous};
#endif
namespace fs = std::filesystem;
using testing::TempFolder;
using testing_support::FaultyFileSystem;

std::vector<int> NumbersIn(const std::string& text) {
  std::vector<int> numbers;
  std::istringstream in(text);
  for (int n; in >> n;) numbers.push_back(n);
  return numbers;
}

// Whole files coalesce and never go back in time: every version that lands
// is newer than the one before, and the last hand-over is what stays. Lines
// land in the order they came, none lost, each file apart.
TEST(SaveWriter, WritesEachFileInOrderTheNewestSnapshotWinning) {
  for (const SaveWriter::Mode mode : kModes) {
    SCOPED_TRACE(mode == SaveWriter::Mode::Background ? "background" : "synchronous");
    TempFolder temp;
    const fs::path prefs = temp / "prefs.json", save = temp / "Save.s", log = temp / "log.jsonl";
    std::mutex seenMutex;
    std::vector<int> landed;
    int writes = 0;
    SaveWriter writer(FileSystem::Real(), mode);
    writer.SetAfterWrite([&](const fs::path& path) {
      std::lock_guard lock(seenMutex);
      ++writes;
      if (path == prefs) landed.push_back(std::stoi(ReadWholeFile(prefs).value()));
    });
    std::string buffer;
    for (int i = 1; i <= 500; ++i) {
      buffer = std::to_string(i);
      writer.Replace(prefs, buffer);
      buffer = std::to_string(-i);
      writer.Replace(save, buffer);
      writer.Append(log, std::to_string(i) + "\n");
    }
    writer.Flush();
    EXPECT_EQ(ReadWholeFile(prefs), "500");
    EXPECT_EQ(ReadWholeFile(save), "-500");
    std::vector<int> expectedLines;
    for (int i = 1; i <= 500; ++i) expectedLines.push_back(i);
    EXPECT_EQ(NumbersIn(ReadWholeFile(log).value()), expectedLines);
    std::lock_guard lock(seenMutex);
    ASSERT_FALSE(landed.empty());
    EXPECT_EQ(landed.back(), 500);
    for (std::size_t i = 1; i < landed.size(); ++i) EXPECT_LT(landed[i - 1], landed[i]);
    EXPECT_GT(writes, 0);
  }
}

// Flush is the promise at exit, at a scene change and when the app is
// hidden: when it returns, what was handed over is on disk.
TEST(SaveWriter, FlushReturnsOnceEverythingHandedOverIsOnDisk) {
  TempFolder temp;
  SaveWriter writer;
  std::string buffer;
  for (int round = 0; round < 50; ++round) {
    buffer = "round " + std::to_string(round);
    writer.Replace(temp / "prefs.json", buffer);
    writer.Append(temp / "log", std::to_string(round) + "\n");
    writer.Flush();
    EXPECT_EQ(ReadWholeFile(temp / "prefs.json"), "round " + std::to_string(round));
    EXPECT_EQ(NumbersIn(ReadWholeFile(temp / "log").value()).back(), round);
  }
}

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
// A pass right after another waits: what comes meanwhile is written once,
// as its newest, and a flush does not wait for the pause.
TEST(SaveWriter, HandOversSoonAfterAWriteMakeOneWriteOfTheNewest) {
  TempFolder temp;
  const fs::path prefs = temp / "prefs.json";
  std::mutex seenMutex;
  std::vector<std::string> landed;
  SaveWriter writer(FileSystem::Real(), SaveWriter::Mode::Background, std::chrono::seconds(30));
  writer.SetAfterWrite([&](const fs::path&) {
    std::lock_guard lock(seenMutex);
    landed.push_back(ReadWholeFile(prefs).value());
  });
  std::string buffer = "first";
  writer.Replace(prefs, buffer);  // after an idle stretch: written at once
  for (int tries = 0; tries < 2000 && ReadWholeFile(prefs) != "first"; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(ReadWholeFile(prefs), "first");
  for (const char* next : {"second", "third", "fourth"}) {
    buffer = next;
    writer.Replace(prefs, buffer);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // time for a writer that does not wait to write it
  }
  writer.Flush();
  EXPECT_EQ(ReadWholeFile(prefs), "fourth");
  std::lock_guard lock(seenMutex);
  EXPECT_EQ(landed, (std::vector<std::string>{"first", "fourth"}));
}
#endif

TEST(SaveWriter, AFailedWriteIsReportedOnceAndTheNextGoodOneSaysSo) {
  ZA_SKIP_IN_BROWSER_BUILD("threads");
  TempFolder temp;
  const fs::path file = temp / "prefs.json";
  FaultyFileSystem files;
  files.Add({FaultyFileSystem::Call::Fsync, "prefs.json", EIO, 2});
  files.Add({FaultyFileSystem::Call::Write, "log", ENOSPC, 1});
  SaveWriter writer(files, SaveWriter::Mode::Background);
  std::string buffer = "one";
  writer.Replace(file, buffer);
  writer.Append(temp / "log", "first\n");
  writer.Flush();
  EXPECT_TRUE(writer.failing(file));
  buffer = "two";
  writer.Replace(file, buffer);
  writer.Flush();
  std::vector<std::string> reports;
  writer.TakeReports(reports);
  const auto failures = std::count_if(reports.begin(), reports.end(), [](const std::string& r) { return r.starts_with("cannot"); });
  EXPECT_EQ(failures, 2) << "one per file that failed, not one per try";
  EXPECT_EQ(reports.size(), 3u) << "and the waiting lines went with the next hand-over";
  EXPECT_FALSE(fs::exists(file));

  buffer = "three";
  writer.Replace(file, buffer);
  writer.Append(temp / "log", "second\n");
  writer.Flush();
  EXPECT_FALSE(writer.failing(file));
  EXPECT_EQ(ReadWholeFile(file), "three");
  EXPECT_EQ(ReadWholeFile(temp / "log"), "first\nsecond\n") << "lines that failed wait and keep their order";
  reports.clear();
  writer.TakeReports(reports);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("prefs.json again"), std::string::npos) << reports[0];
}

// Where the caller's thread writes (the browser), lines that could not be
// written are not lost either: they go first with the next ones.
TEST(SaveWriter, WithoutAThreadLinesThatFailedGoFirstWithTheNextOnes) {
  TempFolder temp;
  FaultyFileSystem files;
  files.Add({FaultyFileSystem::Call::Write, "log", ENOSPC, 1});
  SaveWriter writer(files, SaveWriter::Mode::Synchronous);
  writer.Append(temp / "log", "first\n");
  EXPECT_TRUE(writer.failing(temp / "log"));
  writer.Append(temp / "log", "second\n");
  EXPECT_FALSE(writer.failing(temp / "log"));
  EXPECT_EQ(ReadWholeFile(temp / "log"), "first\nsecond\n");
}

TEST(SaveWriter, EverythingHandedOverIsWrittenWhenTheWriterGoes) {
  TempFolder temp;
  {
    SaveWriter writer;
    std::string buffer(1 << 20, 'x');
    writer.Replace(temp / "big", buffer);
    writer.Append(temp / "log", "last words\n");
  }
  EXPECT_EQ(ReadWholeFile(temp / "big")->size(), 1u << 20);
  EXPECT_EQ(ReadWholeFile(temp / "log"), "last words\n");
}

}  // namespace
}  // namespace engine
