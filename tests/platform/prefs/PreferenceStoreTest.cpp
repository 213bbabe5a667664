/*
 * Exercises a key-value store of ints, floats and strings kept in one JSON file: what reads back,
 * when the store is dirty, and how it treats a damaged, unreadable or newer file. The constructor
 * loads the file, setters change memory, Save writes it out, and a second store on the same path
 * then shows what reached the disk. Content that does not parse is moved aside under a new name
 * and saving goes on, while a file that cannot be read, or has a newer format, stays put and
 * saving is off for that store. Tests that check the log create LogCapture before the store,
 * because loading already logs.
 */
#include "platform/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/file/AtomicFile.h"
#include "platform/compat/BitCast.h"
#include "platform/core/Log.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/BrowserBuildSkip.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using testing::TempFolder;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  TempFolder temp_;
  // The data folder does not exist at the start, so the first save has to create it too. Keep
  // temp_ declared above file_: members are initialised in declaration order, and file_ is built
  // from temp_.
  const fs::path file_ = temp_ / "data" / "prefs.json";
};

TEST_F(PreferenceStoreTest, AMissingFileIsAnEmptyStoreAndIsNotCreatedUntilSaved) {
  LogCapture log;
  PreferenceStore store(file_);
  EXPECT_FALSE(store.HasKey("CurrentLevelID"));
  EXPECT_EQ(store.GetInt("CurrentLevelID"), 0);
  EXPECT_EQ(store.GetInt("MoneyData_Value", 100), 100);
  // Asking for a missing key hands back the default without storing it, so reads alone leave
  // nothing to save.
  EXPECT_FALSE(store.dirty());
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(store.file(), file_);
}

TEST_F(PreferenceStoreTest, ValuesSurviveIntoASecondStoreOnTheSameFile) {
  {
    PreferenceStore store(file_);
    store.SetInt("CurrentLevelID", 3);
    store.SetFloat("volume", 0.1f);
    // Quotes and the newline must be escaped in JSON, and the bytes c3 ab are one UTF-8 letter, so
    // this text fails if any of the three is mishandled on the way out or in.
    store.SetString("name", "Zo\xc3\xab \"quoted\"\n");
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.dirty());
  }
  PreferenceStore again(file_);
  EXPECT_EQ(again.GetInt("CurrentLevelID"), 3);
  // Exact equality is meant: 0.1f has no exact binary form, so the file must hold enough digits to
  // lead back to the same float.
  EXPECT_EQ(again.GetFloat("volume"), 0.1f);
  EXPECT_EQ(again.GetString("name"), "Zo\xc3\xab \"quoted\"\n");
  EXPECT_FALSE(again.dirty());
}

TEST_F(PreferenceStoreTest, ValuesSurviveARealProcessRestart) {
  ZA_SKIP_IN_BROWSER_BUILD("fork");
  {
    PreferenceStore store(file_);
    store.SetInt("MoneyData_Value", 250);
    ASSERT_TRUE(store.Save());
  }
  // The child is another process that never held this store: it reads what
  // the parent wrote and adds its own.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // A failed expectation in the child would be recorded in the child's memory and lost, so its
  // result travels as the exit code. It leaves through _exit, which neither unwinds the copied
  // fixture nor flushes output buffers inherited from the parent.
  if (child == 0) {
    PreferenceStore store(file_);
    const bool read = store.GetInt("MoneyData_Value") == 250;
    store.SetInt("FuelUpgradeLevel", 2);
    store.SetFloat("sensitivity", 1.0f / 3.0f);
    ::_exit(read && store.Save() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // WEXITSTATUS has a meaning only after a normal exit; a child ended by a signal must fail here
  // first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  PreferenceStore store(file_);
  EXPECT_EQ(store.GetInt("MoneyData_Value"), 250);
  EXPECT_EQ(store.GetInt("FuelUpgradeLevel"), 2);
  EXPECT_EQ(store.GetFloat("sensitivity"), 1.0f / 3.0f);
}

TEST_F(PreferenceStoreTest, FloatsRoundTripToTheBit) {
  // The edges of the type: 16777217 is 2^24 + 1 and already rounds to 16777216 as a float,
  // denorm_min is the smallest positive value, and JSON has no number for the infinities or NaN,
  // so those need another written form.
  const std::vector<float> values = {0.1f,
                                     1.0f / 3.0f,
                                     -0.0f,
                                     16777217.0f,
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN()};
  {
    PreferenceStore store(file_);
    for (size_t i = 0; i < values.size(); ++i) store.SetFloat("f" + std::to_string(i), values[i]);
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore again(file_);
  for (size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(values[i]);
    // Bits are compared because NaN is unequal to itself and -0.0 equals 0.0, so == would fail the
    // first and miss a lost sign on the second. The default 42 is not in the list, so a key lost
    // in saving shows up as a mismatch.
    EXPECT_EQ(BitCast<std::uint32_t>(again.GetFloat("f" + std::to_string(i), 42.f)),
              BitCast<std::uint32_t>(values[i]));
  }
}

TEST_F(PreferenceStoreTest, ReadingAsAnotherTypeGivesTheDefaultAndSettingChangesTheType) {
  PreferenceStore store(file_);
  store.SetInt("k", 5);
  EXPECT_TRUE(store.HasKey("k"));
  EXPECT_EQ(store.GetFloat("k", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("k", "d"), "d");
  // A key holds one value of one type. Storing text replaces the int 5, so GetInt falls back to
  // its default 7 instead of finding the old number.
  store.SetString("k", "text");
  EXPECT_EQ(store.GetInt("k", 7), 7);
  EXPECT_EQ(store.GetString("k"), "text");
  store.SetFloat("k", 2.5f);
  ASSERT_TRUE(store.Save());
  PreferenceStore again(file_);
  EXPECT_EQ(again.GetFloat("k"), 2.5f);
  // Only the last type set may reach the file; an int or string left behind from the earlier calls
  // would be found here.
  EXPECT_EQ(again.GetInt("k", -1), -1);
  EXPECT_EQ(again.GetString("k", "none"), "none");
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAllLastThroughASave) {
  PreferenceStore store(file_);
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.SetString("c", "3");
  ASSERT_TRUE(store.Save());
  // Deleting a key that is not there changes nothing, so it must not cause a save.
  store.DeleteKey("missing");
  EXPECT_FALSE(store.dirty());
  store.DeleteKey("a");
  EXPECT_TRUE(store.dirty());
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", 9), 9);
  ASSERT_TRUE(store.Save());
  {
    PreferenceStore again(file_);
    EXPECT_FALSE(again.HasKey("a"));
    EXPECT_EQ(again.GetInt("b"), 2);
  }
  // DeleteAll empties memory at once, but the file keeps its old values until Save, which is why a
  // new store does the final check.
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("b"));
  ASSERT_TRUE(store.Save());
  PreferenceStore again(file_);
  EXPECT_FALSE(again.HasKey("b"));
  EXPECT_FALSE(again.HasKey("c"));
}

TEST_F(PreferenceStoreTest, SettingTheSameValueLeavesTheStoreClean) {
  PreferenceStore store(file_);
  store.SetInt("i", 4);
  store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(store.Save());
  store.SetInt("i", 4);
  // NaN == NaN is false, so a setter that compared with == alone would take this for a change and
  // mark the store dirty.
  store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(store.dirty());
  // The number is still 4, but it moves from int to float, and a change of type counts as a
  // change.
  store.SetFloat("i", 4.f);
  EXPECT_TRUE(store.dirty());
}

TEST_F(PreferenceStoreTest, LoadDropsUnsavedChanges) {
  PreferenceStore store(file_);
  store.SetInt("kept", 1);
  ASSERT_TRUE(store.Save());
  store.SetInt("kept", 2);
  store.SetInt("unsaved", 3);
  // Load replaces memory with the file's content: the edit from 1 to 2 is undone, the key that was
  // never saved goes, and the store is clean again.
  store.Load();
  EXPECT_EQ(store.GetInt("kept"), 1);
  EXPECT_FALSE(store.HasKey("unsaved"));
  EXPECT_FALSE(store.dirty());
}

TEST_F(PreferenceStoreTest, AHandWrittenFileLoads) {
  // The values probe what a person may type: 2 without a decimal point is a valid float, NaN is
  // written as a string, and -2147483648 is the lowest int and must not be refused as out of
  // range.
  ASSERT_TRUE(WriteFileAtomically(file_, R"({
    "format": 1,
    "ints": {"CurrentLevelID": 7, "negative": -2147483648},
    "floats": {"whole": 2, "half": 0.5, "nan": "NaN"},
    "strings": {"lang": "English"}
  })"));
  PreferenceStore store(file_);
  EXPECT_EQ(store.GetInt("CurrentLevelID"), 7);
  // C++ has no negative literals: 2147483648 would be read first and does not fit an int, so the
  // lowest value is written as a subtraction.
  EXPECT_EQ(store.GetInt("negative"), -2147483647 - 1);
  EXPECT_EQ(store.GetFloat("whole"), 2.f);
  EXPECT_EQ(store.GetFloat("half"), 0.5f);
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
  EXPECT_EQ(store.GetString("lang"), "English");
}

// Lists a folder's entry names, sorted because directory_iterator promises no order. Comparing the
// whole list proves that no set-aside copy or temporary file was left beside the original.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Finds the set-aside copies by the start of their name and leaves the ending open. The order is
// unspecified, which does not matter to callers that expect one copy or none.
std::vector<fs::path> Asides(const fs::path& folder) {
  std::vector<fs::path> asides;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("prefs.json.corrupt-")) asides.push_back(entry.path());
  return asides;
}

TEST_F(PreferenceStoreTest, AFileThatIsNotJsonIsMovedAsideWithItsBytesAndTheStoreStartsEmpty) {
  // The array and the quoted text are valid JSON but not an object at the top. The run of zero
  // bytes is built by length, since a plain literal would end at its first zero, and the byte ff
  // cannot occur in UTF-8. The last entry is a good object followed by extra text, so parsing must
  // reach the end of the file.
  const std::vector<std::string> unusable = {
      "",
      "{\"ints\": {\"a\": 1",
      "[1, 2]",
      "\"just text\"",
      std::string(64, '\0'),
      "{\"strings\": {\"a\": \"\xff\"}}",
      "{\"ints\": {\"a\": 1}} trailing",
  };
  for (const std::string& bytes : unusable) {
    SCOPED_TRACE(bytes);
    TempFolder temp;
    const fs::path file = temp / "prefs.json";
    ASSERT_TRUE(WriteFileAtomically(file, bytes));

    LogCapture log;
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(fs::exists(file));
    const std::vector<fs::path> asides = Asides(temp.path());
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(ReadWholeFile(asides[0]), bytes);
    // One error covers the whole file, and it names both the original path and the copy, so a
    // player's data can be found again.
    EXPECT_EQ(log.errors(), 1);
    EXPECT_TRUE(log.Contains(file.string())) << log.text();
    EXPECT_TRUE(log.Contains(asides[0].string())) << log.text();
    EXPECT_FALSE(log.Contains("json.exception")) << "in the game's own words: " << log.text();

    // The fresh store saves beside the copy, which stays as it was.
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(ReadWholeFile(asides[0]), bytes);
    EXPECT_EQ(PreferenceStore(file).GetInt("a"), 1);
  }
}

// One value that does not read costs that value only: the rest loads, the
// bad one is reported once with its place, and the file as it was is kept
// aside before the next save drops it.
TEST_F(PreferenceStoreTest, AValueThatDoesNotReadIsDroppedAndTheRestKept) {
  struct Case {
    std::string bytes;
    std::string said;  // part of the message
  };
  // Each entry pairs one fault with a good "b" of 2, so the same checks fit the whole table.
  // Columns count from 1 and point at the number: in the third entry the 1 of 1e345 is the 29th
  // character. 1e345 is too big even for a double and gets a line and column, while 1e300 fits a
  // double but not a float, so that message quotes the value instead.
  const std::vector<Case> cases = {
      {R"({"ints": {"a": 1.5, "b": 2}})", R"("ints" > "a" holds "1.5")"},
      {R"({"ints": {"a": 99999999999, "b": 2}})", "from -2147483648 to 2147483647"},
      {R"({"format": 1, "ints": {"a": 1e345, "b": 2}})", R"(line 1, column 29, "ints" > "a": the number "1e345" is out of range)"},
      {"{\"ints\": {\"b\": 2},\n \"floats\": {\"a\": -1e999}}", R"(line 2, column 18, "floats" > "a")"},
      {R"({"floats": {"a": 1e300}, "ints": {"b": 2}})", R"("floats" > "a" holds "1e+300", not a float)"},
      {R"({"floats": {"a": "nan"}, "ints": {"b": 2}})", R"("floats" > "a")"},
      {R"({"strings": {"a": 3}, "ints": {"b": 2}})", R"("strings" > "a" holds "3", not a string)"},
      {R"({"ints": {"b": 2}, "strings": {"b": "x"}})", "already in an earlier section"},
      {R"({"ints": {"b": 2}, "floats": []})", R"("floats" is not an object)"},
      {R"({"colours": {}, "ints": {"b": 2}})", R"(unknown member "colours")"},
      {R"({"format": "one", "ints": {"b": 2}})", R"("format" holds)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    TempFolder temp;
    const fs::path file = temp / "prefs.json";
    ASSERT_TRUE(WriteFileAtomically(file, c.bytes));

    LogCapture log;
    PreferenceStore store(file);
    // In the entry where "b" appears under both ints and strings, the earlier section wins, so the
    // int 2 stays readable.
    EXPECT_EQ(store.GetInt("b"), 2);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(log.errors(), 1) << log.text();
    EXPECT_TRUE(log.Contains(c.said)) << log.text();
    EXPECT_TRUE(log.Contains(file.string())) << log.text();
    EXPECT_TRUE(store.savingOff().empty());
    const std::vector<fs::path> asides = Asides(temp.path());
    // Unlike a file that does not parse, this one is copied and not moved: the copy and the
    // original exist side by side until Save rewrites the original.
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(ReadWholeFile(asides[0]), c.bytes);
    EXPECT_EQ(ReadWholeFile(file), c.bytes) << "untouched until the next save";

    store.SetInt("c", 3);
    EXPECT_TRUE(store.Save());
    PreferenceStore again(file);
    EXPECT_EQ(again.GetInt("b"), 2);
    EXPECT_EQ(again.GetInt("c"), 3);
    EXPECT_EQ(ReadWholeFile(asides[0]), c.bytes);
  }
}

TEST_F(PreferenceStoreTest, ANewerFormatIsReadAsFarAsItCanBeAndNeverSavedOver) {
  // Format 2 stands for a later version: "a" is still readable, "b" has a value this reader cannot
  // take as an int, and "shapes" is a section it does not know.
  const std::string bytes = R"({"format": 2, "ints": {"a": 7, "b": "later kind"}, "shapes": {}})";
  ASSERT_TRUE(WriteFileAtomically(file_, bytes));
  LogCapture log;
  PreferenceStore store(file_);
  EXPECT_EQ(store.GetInt("a"), 7);
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_TRUE(log.Contains("newer")) << log.text();
  EXPECT_FALSE(store.savingOff().empty());
  store.SetInt("a", 8);
  store.SaveLater();
  // Neither SaveLater nor Save may write, as this store would drop the parts it could not read.
  // The file is not treated as damaged either, so no copy is set aside.
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(store.GetInt("a"), 8) << "the run goes on in memory";
  EXPECT_EQ(ReadWholeFile(file_), bytes);
  EXPECT_EQ(Asides(file_.parent_path()).size(), 0u);
}

TEST_F(PreferenceStoreTest, AFailedSaveKeepsTheChangesAndIsReportedOnce) {
  LogCapture log;
  PreferenceStore store(file_);
  // The folder must appear after the store is built. Had it been there during loading, the store
  // would have turned saving off for good, and the retry below could not succeed.
  fs::create_directories(file_);  // a folder where the file should be
  store.SetInt("a", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.dirty());
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_EQ(log.errors(), 1) << log.text();
  fs::remove(file_);
  // The failed saves kept the value and the dirty flag, so once the obstacle is gone the same
  // store can write without the value being set again.
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.dirty());
}

TEST_F(PreferenceStoreTest, AFileThatCannotBeMovedAsideIsNeverOverwritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "root renames inside read-only folders";
  ASSERT_TRUE(WriteFileAtomically(file_, "not json"));
  // Read and execute without write on the folder lets the file be opened and read, but not
  // renamed, so the bad content is found and cannot be moved.
  fs::permissions(file_.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  LogCapture log;
  PreferenceStore store(file_);
  // Write access returns before Save, so the refusal below comes from the store's own decision and
  // not from the file system.
  fs::permissions(file_.parent_path(), fs::perms::owner_all);
  store.SetInt("a", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ReadWholeFile(file_), "not json");
  EXPECT_TRUE(log.Contains(file_.string()));
}

TEST_F(PreferenceStoreTest, TextThatIsNotUtf8IsRefusedRatherThanChangedOnDisk) {
  LogCapture log;
  PreferenceStore store(file_);
  // The bytes ff and fe never occur in UTF-8. The setter refuses at once, before anything is
  // stored, so the store stays clean, and the bad value and the bad key log one error each.
  store.SetString("name", "bad \xff byte");
  store.SetInt("bad \xfe key", 1);
  EXPECT_FALSE(store.HasKey("name"));
  EXPECT_FALSE(store.HasKey("bad \xfe key"));
  EXPECT_FALSE(store.dirty());
  EXPECT_EQ(log.errors(), 2);
}

// A good file that cannot be read for a moment is not corrupt: it stays
// exactly where it is, the run plays on with defaults in memory, and this
// run never saves over it.
TEST_F(PreferenceStoreTest, AFileThatCannotBeReadIsLeftAloneAndNeverSavedOver) {
  using Call = testing_support::FaultyFileSystem::Call;
  const std::string bytes = R"({"format": 1, "ints": {"MoneyData_Value": 4321}})";
  const struct {
    Call call;
    int error;
  } faults[] = {{Call::Open, EIO},    {Call::Open, EACCES}, {Call::Open, EMFILE},
                {Call::Open, ENOMEM}, {Call::Open, EINTR},  {Call::Read, EIO}};
  for (const auto& f : faults) {
    SCOPED_TRACE(std::strerror(f.error));
    TempFolder temp;
    const fs::path file = temp / "prefs.json";
    ASSERT_TRUE(WriteFileAtomically(file, bytes));
    testing_support::FaultyFileSystem files;
    // No count is given here, so even the EINTR case is expected to outlast the retries and end
    // with saving off.
    files.Add({f.call, "prefs.json", f.error});

    LogCapture log;
    PreferenceStore store(file, files);
    EXPECT_FALSE(store.HasKey("MoneyData_Value"));
    EXPECT_NE(store.savingOff().find(std::strerror(f.error)), std::string::npos) << store.savingOff();
    EXPECT_TRUE(log.Contains(file.string()) && log.Contains(std::strerror(f.error))) << log.text();
    store.SetInt("MoneyData_Value", 100);
    store.SaveLater();
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("MoneyData_Value"), 100) << "the run goes on in memory";
    files.Clear();
    EXPECT_EQ(ReadWholeFile(file), bytes);
    // The original is alone in its folder: an unreadable file is neither set aside nor joined by a
    // half-written replacement.
    EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"prefs.json"}));
  }
}

TEST_F(PreferenceStoreTest, ASignalDuringTheOpenIsTriedAgain) {
  ASSERT_TRUE(WriteFileAtomically(file_, R"({"ints": {"a": 5}})"));
  testing_support::FaultyFileSystem files;
  // The count of 2 bounds the interruption, so the load has to retry past it and then read 5 as if
  // nothing had happened.
  files.Add({testing_support::FaultyFileSystem::Call::Open, "prefs.json", EINTR, 2});
  PreferenceStore store(file_, files);
  EXPECT_EQ(store.GetInt("a"), 5);
  EXPECT_TRUE(store.savingOff().empty());
}

// What is not a regular file is refused without blocking and left in place.
TEST_F(PreferenceStoreTest, APipeAFolderADeviceOrALinkToNothingIsLeftInPlaceAndNotSavedOver) {
  ZA_SKIP_IN_BROWSER_BUILD("named pipes and devices");
  // The label doubles as the words that savingOff must contain. A plain open of a pipe waits for a
  // writer and /dev/zero has no end, so a load that did not check the kind of file first could
  // hang.
  const struct {
    const char* what;
    void (*make)(const fs::path&);
  } odd[] = {
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
      {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"a link to nothing", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone", p); }},
  };
  for (const auto& o : odd) {
    SCOPED_TRACE(o.what);
    TempFolder temp;
    const fs::path file = temp / "prefs.json";
    o.make(file);
    // symlink_status looks at the link itself and not at its target, so the device and dangling
    // cases count as links both times. A save that renamed a new file over the path would turn the
    // type into a regular file.
    const auto before = fs::symlink_status(file).type();
    LogCapture log;
    PreferenceStore store(file);
    EXPECT_NE(store.savingOff().find(o.what), std::string::npos) << store.savingOff();
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(fs::symlink_status(file).type(), before);
    EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"prefs.json"}));
  }
}

}  // namespace
}  // namespace engine
