/*
 * Checks that a file is replaced whole or not at all, and that reading tells a missing file from
 * one that cannot be read. Tests work in a temporary folder and compare contents as well as the
 * names in it, since a stray temporary shows up only in the listing. Disk faults come from a
 * FaultyFileSystem handed to the call under test, while preparation and the final check go without
 * it. The rest covers bad files moved or copied aside and the clearing of temporaries left by
 * earlier runs.
 */
#include "platform/file/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>
#include <regex>
#include <set>
#include <string>
#include <cerrno>
#include <cstring>

#include "tests/platform/TempFolder.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/BrowserBuildSkip.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using testing::TempFolder;

// Lists hidden names too, so the writer's temporaries, which start with a dot, cannot go
// unnoticed.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// A failed ASSERT leaves only this helper, not the test that called it; the test is marked as
// failed but runs on.
void WriteOrFail(const fs::path& path, std::string_view bytes) {
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, bytes, &error)) << error;
}

TEST(AtomicFile, CreatesTheFolderAndReplacesTheFileLeavingNoTemporaryBehind) {
  TempFolder temp;
  const fs::path file = temp / "deep" / "er" / "prefs.json";
  WriteOrFail(file, "first");
  // The length is given because the bytes hold a zero, at which a plain C string would end after
  // "a".
  const std::string binary("a\0b\xff\n", 5);
  WriteOrFail(file, binary);
  EXPECT_EQ(ReadWholeFile(file), binary);
  EXPECT_EQ(Names(file.parent_path()), (std::set<std::string>{"prefs.json"}));
}

TEST(AtomicFile, EmptyBytesMakeAnEmptyFile) {
  TempFolder temp;
  WriteOrFail(temp / "empty", "");
  EXPECT_EQ(ReadWholeFile(temp / "empty"), "");
}

TEST(AtomicFile, KeepsThePermissionsOfTheFileItReplaces) {
  TempFolder temp;
  const fs::path file = temp / "Save.s";
  WriteOrFail(file, "old");
  // Owner-only access must survive the replacement; a new file made with default permissions would
  // usually be readable by others too.
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  WriteOrFail(file, "new");
  struct stat info{};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Failures that even root meets: the target is a folder, or the folder is
// a file.
TEST(AtomicFile, FailureLeavesEverythingAsItWasAndSaysWhy) {
  TempFolder temp;
  fs::create_directories(temp / "taken" / "inside");
  WriteOrFail(temp / "taken" / "inside" / "keep", "kept");
  WriteOrFail(temp / "plain", "plain bytes");

  // The first target is a folder with something in it, which a file cannot replace. The second has
  // a plain file where its folder should be.
  for (const fs::path& target : {temp / "taken", temp / "plain" / "child.json"}) {
    SCOPED_TRACE(target.string());
    const auto before = Names(temp.path());
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(target, "new", &error));
    // The message must name the folder concerned: the temporary one for the first target, "plain"
    // for the second.
    EXPECT_NE(error.find(target.parent_path().filename().string()), std::string::npos) << error;
    EXPECT_EQ(Names(temp.path()), before);
  }
  EXPECT_EQ(ReadWholeFile(temp / "taken" / "inside" / "keep"), "kept");
  EXPECT_EQ(ReadWholeFile(temp / "plain"), "plain bytes");
  EXPECT_EQ(Names(temp / "taken"), (std::set<std::string>{"inside"}));
}

TEST(AtomicFile, ReadOnlyFolderLeavesTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempFolder temp;
  const fs::path folder = temp / "locked";
  WriteOrFail(folder / "prefs.json", "old");
  // Leaves the folder readable and searchable but not writable, so no temporary can be created in
  // it.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(WriteFileAtomically(folder / "prefs.json", "new"));
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(ReadWholeFile(folder / "prefs.json"), "old");
  EXPECT_EQ(Names(folder), (std::set<std::string>{"prefs.json"}));
}

TEST(AtomicFile, ReadWholeFileGivesNothingForAMissingFileOrAFolder) {
  TempFolder temp;
  EXPECT_EQ(ReadWholeFile(temp / "missing"), std::nullopt);
  EXPECT_EQ(ReadWholeFile(temp.path()), std::nullopt);
}

TEST(AtomicFile, MoveAsideNeverOverwritesAnEarlierCopy) {
  TempFolder temp;
  const fs::path file = temp / "prefs.json";
  std::vector<fs::path> asides;
  // Three in a row land in the same second often enough to need suffixes.
  for (const char* bytes : {"one", "two", "three"}) {
    WriteOrFail(file, bytes);
    const fs::path aside = MoveAside(file);
    ASSERT_FALSE(aside.empty());
    // The file is moved, not copied, so its name is free for the next round to write again.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(aside.parent_path(), temp.path());
    EXPECT_TRUE(std::regex_match(aside.filename().string(),
                                 std::regex(R"(prefs\.json\.corrupt-\d{8}-\d{6}(-\d+)?)")))
        << aside;
    asides.push_back(aside);
  }
  // Each copy still has its own bytes, so no later move landed on an earlier one.
  EXPECT_EQ(ReadWholeFile(asides[0]), "one");
  EXPECT_EQ(ReadWholeFile(asides[1]), "two");
  EXPECT_EQ(ReadWholeFile(asides[2]), "three");
}

TEST(AtomicFile, MoveAsideOfAMissingFileFails) {
  TempFolder temp;
  // An empty path reports the failure, and nothing is created in the folder.
  EXPECT_TRUE(MoveAside(temp / "missing").empty());
  EXPECT_TRUE(Names(temp.path()).empty());
}

using testing_support::FaultyFileSystem;
using Call = FaultyFileSystem::Call;

// Every step of a write can fail as a disk does; each leaves the old file
// whole and no temporary behind, and says which step and why.
TEST(AtomicFile, AFaultAtAnyStepLeavesTheOldFileAndNoTemporary) {
  // Pairs a step and its error with the words the message must contain. The order follows the
  // write: create, write, flush, close, then rename over the old file.
  const struct {
    Call call;
    int error;
    const char* said;
  } faults[] = {
      {Call::Open, EACCES, "cannot create"},  {Call::Open, EMFILE, "cannot create"},
      {Call::Write, ENOSPC, "cannot write"},  {Call::Write, EIO, "cannot write"},
      {Call::Fsync, EIO, "cannot flush"},     {Call::Close, EIO, "cannot close"},
      {Call::Rename, EXDEV, "cannot replace"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(std::string(f.said) + " " + std::strerror(f.error));
    TempFolder temp;
    const fs::path file = temp / "prefs.json";
    WriteOrFail(file, "old");
    // Made after the old file is written and passed only to the second write, so the fault cannot
    // hit the preparation.
    FaultyFileSystem files;
    files.Add({f.call, "prefs.json", f.error});
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(file, "new", &error, files));
    EXPECT_NE(error.find(f.said), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(f.error)), std::string::npos) << error;
    EXPECT_EQ(ReadWholeFile(file), "old");
    EXPECT_EQ(Names(temp.path()), (std::set<std::string>{"prefs.json"}));
  }
}

TEST(AtomicFile, WritingThroughALinkReplacesWhatItPointsToAndKeepsTheLink) {
  TempFolder temp;
  fs::create_directories(temp / "real");
  WriteOrFail(temp / "real" / "prefs.json", "old");
  // A relative target is resolved from the folder that holds the link, not from the working
  // directory.
  fs::create_symlink("real/prefs.json", temp / "hop");
  fs::create_symlink("hop", temp / "prefs.json");  // two links deep, relative

  // Renaming a temporary over the given path would replace the link itself and leave the real file
  // old, so the chain has to be followed first.
  WriteOrFail(temp / "prefs.json", "new");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(temp / "prefs.json")));
  EXPECT_EQ(fs::read_symlink(temp / "prefs.json"), "hop");
  EXPECT_EQ(ReadWholeFile(temp / "real" / "prefs.json"), "new");
  // Both folders are listed, because a leftover could lie beside the real file or beside the
  // links.
  EXPECT_EQ(Names(temp / "real"), (std::set<std::string>{"prefs.json"}));
  EXPECT_EQ(Names(temp.path()), (std::set<std::string>{"hop", "prefs.json", "real"}));
}

// Odd things where a data file should be: only a regular file (or a link to
// one) is read, and nothing blocks, a pipe with no writer included.
TEST(AtomicFile, ReadFileRefusesWhatIsNotARegularFileWithoutBlocking) {
  ZA_SKIP_IN_BROWSER_BUILD("named pipes");
  TempFolder temp;
  WriteOrFail(temp / "plain", "bytes");
  fs::create_directories(temp / "folder");
  ASSERT_EQ(::mkfifo((temp / "pipe").c_str(), 0600), 0);
  // Reading this device would never reach an end, so it must be refused by its kind, also when
  // reached through a link.
  fs::create_symlink("/dev/zero", temp / "device");
  // A link to nothing is reported as unreadable, unlike a name that does not exist at all, which
  // is missing.
  fs::create_symlink(temp / "nowhere", temp / "dangling");
  fs::create_symlink(temp / "plain", temp / "link");
  using Status = FileRead::Status;
  const struct {
    const char* name;
    Status status;
    const char* said;
  } cases[] = {
      {"plain", Status::Read, ""},         {"link", Status::Read, ""},
      {"missing", Status::Missing, ""},    {"folder", Status::Unreadable, "a folder"},
      {"pipe", Status::Unreadable, "a pipe"}, {"device", Status::Unreadable, "a device"},
      {"dangling", Status::Unreadable, "a link to nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileRead read = ReadFile(temp / c.name);
    EXPECT_EQ(read.status, c.status);
    // An empty text is found in any string, so this checks the message only for the refused kinds.
    EXPECT_NE(read.problem.find(c.said), std::string::npos) << read.problem;
    if (c.status == Status::Read) {
      EXPECT_EQ(read.bytes, "bytes");
    }
  }
  // The file holds 5 bytes and the limit is 4. Too large is a status of its own, apart from
  // unreadable.
  EXPECT_EQ(ReadFile(temp / "plain", FileSystem::Real(), 4).status, Status::TooLarge);
}

// A moment's trouble opening or reading a good file is not corruption: the
// read says unreadable (the caller leaves the file alone), and a signal
// during the open is simply tried again.
TEST(AtomicFile, ReadFaultsSayUnreadableAndASignalIsTriedAgain) {
  TempFolder temp;
  const fs::path file = temp / "Save.s";
  WriteOrFail(file, "good");
  // An interrupted open appears with both outcomes: with -1 it ends as unreadable, so trying again
  // must stop at some point, while a single interruption is overcome and the file is read. Two
  // interruptions of a read are overcome as well.
  const struct {
    Call call;
    int error;
    int times;
    FileRead::Status status;
  } cases[] = {
      {Call::Open, EIO, -1, FileRead::Status::Unreadable},    {Call::Open, EACCES, -1, FileRead::Status::Unreadable},
      {Call::Open, EMFILE, -1, FileRead::Status::Unreadable}, {Call::Open, ENOMEM, -1, FileRead::Status::Unreadable},
      {Call::Open, EINTR, -1, FileRead::Status::Unreadable},  {Call::Read, EIO, -1, FileRead::Status::Unreadable},
      {Call::Open, EINTR, 1, FileRead::Status::Read},         {Call::Read, EINTR, 2, FileRead::Status::Read},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(std::strerror(c.error)) + " x" + std::to_string(c.times));
    FaultyFileSystem files;
    files.Add({c.call, "Save.s", c.error, c.times});
    const FileRead read = ReadFile(file, files);
    EXPECT_EQ(read.status, c.status) << read.problem;
    if (c.status == FileRead::Status::Read) {
      EXPECT_EQ(read.bytes, "good");
    } else {
      EXPECT_NE(read.problem.find(std::strerror(c.error)), std::string::npos) << read.problem;
    }
    // Read again without the faults, the file must still be whole: a failed read changes nothing
    // on disk.
    EXPECT_EQ(ReadWholeFile(file), "good");
  }
}

TEST(AtomicFile, OnlyTheWritersOwnOldTemporariesAreRemoved) {
  TempFolder temp;
  // The names removed have a leading dot, then the file's name, ".tmp-" and two numbers joined by
  // a dash. Each kept name misses that in some way, such as a letter for a number, no dot in front
  // or something after the numbers.
  const std::vector<std::string> ours = {".prefs.json.tmp-123-0", ".Save.s.tmp-99999-12"};
  const std::vector<std::string> kept = {"prefs.json", ".prefs.json.tmp-x-1", "prefs.json.tmp-1-2",
                                         ".notes.tmp", ".Save.s.tmp-5-5.bak"};
  for (const auto& name : ours) WriteOrFail(temp / name, "half");
  for (const auto& name : kept) WriteOrFail(temp / name, "mine");
  fs::create_directories(temp / ".folder.tmp-1-1");  // not a file
  // Set one second ahead so that the files just written count as older than the start of the run.
  const auto start = std::chrono::system_clock::now() + std::chrono::seconds(1);
  WriteOrFail(temp / ".prefs.json.tmp-7-7", "this run's own");
  // Dated five seconds ahead, so later than start: its name fits the pattern, and only its time
  // keeps it from being removed.
  fs::last_write_time(temp / ".prefs.json.tmp-7-7", fs::file_time_type::clock::now() + std::chrono::seconds(5));

  EXPECT_EQ(RemoveLeftoverTemporaries(temp.path(), start), 2);
  std::set<std::string> expected(kept.begin(), kept.end());
  // The folder stays although its name fits too, because only files are removed.
  expected.insert({".folder.tmp-1-1", ".prefs.json.tmp-7-7"});
  EXPECT_EQ(Names(temp.path()), expected);
}

TEST(AtomicFile, CopyAsideKeepsTheBytesBesideTheFileWhichStays) {
  TempFolder temp;
  WriteOrFail(temp / "prefs.json", "as it was");
  // The caller passes the bytes along with the path, and the copy must hold exactly those.
  const fs::path copy = CopyAside(temp / "prefs.json", "as it was");
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(ReadWholeFile(copy), "as it was");
  EXPECT_EQ(ReadWholeFile(temp / "prefs.json"), "as it was");
  // Exactly two names, the file and its copy, so no temporary was left by the copying.
  EXPECT_EQ(Names(temp.path()).size(), 2u);
}

}  // namespace
}  // namespace engine
