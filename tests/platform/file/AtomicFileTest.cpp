#include "platform/file/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>

#include "tests/platform/TempFolder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using testing::TempFolder;

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

void WriteOrFail(const fs::path& path, std::string_view bytes) {
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, bytes, &error)) << error;
}

TEST(AtomicFile, CreatesTheFolderAndReplacesTheFileLeavingNoTemporaryBehind) {
  TempFolder temp;
  const fs::path file = temp / "deep" / "er" / "prefs.json";
  WriteOrFail(file, "first");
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

  for (const fs::path& target : {temp / "taken", temp / "plain" / "child.json"}) {
    SCOPED_TRACE(target.string());
    const auto before = Names(temp.path());
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(target, "new", &error));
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
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(aside.parent_path(), temp.path());
    EXPECT_TRUE(std::regex_match(aside.filename().string(),
                                 std::regex(R"(prefs\.json\.corrupt-\d{8}-\d{6}(-\d+)?)")))
        << aside;
    asides.push_back(aside);
  }
  EXPECT_EQ(ReadWholeFile(asides[0]), "one");
  EXPECT_EQ(ReadWholeFile(asides[1]), "two");
  EXPECT_EQ(ReadWholeFile(asides[2]), "three");
}

TEST(AtomicFile, MoveAsideOfAMissingFileFails) {
  TempFolder temp;
  EXPECT_TRUE(MoveAside(temp / "missing").empty());
  EXPECT_TRUE(Names(temp.path()).empty());
}

}  // namespace
}  // namespace engine
