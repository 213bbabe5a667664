/*
 * Drives SaveManager through start, delayed saving, failure and exit, and checks both the live
 * record and the bytes in Save.s. The record is the static SaveManager::saveContainer, so tests
 * change it directly and then call Save. The data folder's writer works apart from the test, hence
 * the flush before looking at the disk. Unforced saves are spaced ten real seconds apart, and a
 * held-back one is written by a later frame, a scene change or the end of the world. Time moves
 * only when a test steps frames.
 */
#include "kit/save/SaveManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include <filesystem>
#include <string>

#include "platform/file/AtomicFile.h"
#include "platform/file/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/BrowserBuildSkip.h"

namespace ZIDIV {
namespace {
namespace fs = std::filesystem;

// The record is static and outlives a test's world. The first manager in a world replaces it, so
// values set before MakeManager are lost.
class SaveManagerTest : public testing_support::SceneFixture {
 protected:
  fs::path file() const { return dataDir() / "Save.s"; }
  SaveManager* MakeManager() { return Make("SaveManager")->AddComponent<SaveManager>(); }
  // The coins the file holds once the writer has written what it was
  // handed, -1 when there is no readable file.
  std::int64_t CoinsOnDisk() {
    // Flush waits for the writer; without it Load could look before the file is there or see the
    // previous save.
    world().dataFolder().Flush();
    std::optional<SaveContainer> onDisk = SaveContainer::Load(file());
    return onDisk ? onDisk->progression.coins : -1;
  }
  // Save also returns true for an unforced save that is held back, so passing here does not mean
  // the file has been written.
  void SetCoinsAndSave(std::int64_t coins, bool force) {
    SaveManager::saveContainer.progression.coins = coins;
    EXPECT_TRUE(SaveManager::Save(force));
  }
  // Steps whole frames, so it can end up to one frame (1/60 s) past the target. Times chosen
  // around the delay need a wider margin than that.
  void StepTo(double realSeconds) {
    while (world().time().realtimeSinceStartup() < realSeconds) Step();
  }
};

TEST_F(SaveManagerTest, FirstStartHasTheDefaultsAndWritesNothing) {
  // A leftover value from earlier use of the static record; the level of 1 below shows that
  // starting a manager replaces it.
  SaveManager::saveContainer.progression.level = 9;
  MakeManager();
  const SaveContainer& record = SaveManager::saveContainer;
  EXPECT_TRUE(record.isFirstLaunch);
  EXPECT_EQ(record.appVersion, world().app().version());
  EXPECT_EQ(record.progression.level, 1);
  EXPECT_TRUE(record.settings.isSoundsOn);
  // Ten frames and a flush give a write caused by the start time to land, so a missing file means
  // none was made.
  Step(10);
  world().dataFolder().Flush();
  EXPECT_FALSE(fs::exists(file()));
}

TEST_F(SaveManagerTest, StartWithAFileTakesItsValuesAndLeavesTheFileAsItWas) {
  SaveContainer stored;
  stored.appVersion = "0.0.1";
  stored.progression.level = 7;
  // Above 2,147,483,647, so the value survives only if coins stay 64-bit through saving and
  // loading.
  stored.progression.coins = 3'000'000'000LL;
  stored.settings.isVibrationsOn = false;
  ASSERT_TRUE(stored.Save(file()));
  // The record takes on the running version in memory while the file still says 0.0.1. Comparing
  // bytes shows that loading does not save that change back.
  const std::string before = engine::ReadWholeFile(file()).value();

  MakeManager();
  const SaveContainer& record = SaveManager::saveContainer;
  EXPECT_EQ(record.progression.level, 7);
  EXPECT_EQ(record.progression.coins, 3'000'000'000LL);
  EXPECT_FALSE(record.settings.isVibrationsOn);
  EXPECT_FALSE(record.isFirstLaunch);
  EXPECT_EQ(record.appVersion, world().app().version());
  Step(5);
  EXPECT_EQ(engine::ReadWholeFile(file()), before);
}

TEST_F(SaveManagerTest, AnUnreadableFileIsMovedAsideReportedOnceAndAFreshRecordUsed) {
  // The tags are never closed, so the document as a whole cannot be parsed, unlike a single bad
  // field, which costs only that field.
  ASSERT_TRUE(engine::WriteFileAtomically(file(), "<SaveContainer><progression>"));
  engine::LogCapture log;
  MakeManager();
  EXPECT_EQ(log.errors(), 1);
  EXPECT_TRUE(log.Contains("moved aside")) << log.text();
  EXPECT_TRUE(SaveManager::saveContainer.isFirstLaunch);
  EXPECT_FALSE(fs::exists(file()));
  int asideCount = 0;
  for (const auto& entry : fs::directory_iterator(dataDir())) {
    ASSERT_TRUE(entry.path().filename().string().starts_with("Save.s.corrupt-"));
    EXPECT_EQ(engine::ReadWholeFile(entry.path()), "<SaveContainer><progression>");
    ++asideCount;
  }
  EXPECT_EQ(asideCount, 1);
  // Once the bad file is out of the way saving works again. Zero coins means a readable new file,
  // where -1 would mean none.
  ASSERT_TRUE(SaveManager::Save(true));
  EXPECT_EQ(CoinsOnDisk(), 0);
}

TEST_F(SaveManagerTest, NonForcedSavesAreSpacedByTheDelayAndAHeldBackOneFollowsWhenItAllows) {
  MakeManager();
  // More than ten seconds after the start, so the first unforced save passes at once and the next
  // is allowed at about 20.5.
  StepTo(10.5);
  SetCoinsAndSave(1, false);
  EXPECT_EQ(CoinsOnDisk(), 1);

  // Only five seconds after the last save, so the value 2 waits: the file still holds 1 at 20.4
  // and holds 2 at 20.6.
  StepTo(15.5);
  SetCoinsAndSave(2, false);
  EXPECT_TRUE(SaveManager::savePending());
  StepTo(20.4);
  EXPECT_EQ(CoinsOnDisk(), 1);
  StepTo(20.6);
  EXPECT_EQ(CoinsOnDisk(), 2);
  EXPECT_FALSE(SaveManager::savePending());

  SetCoinsAndSave(3, true);  // forced: at once, whatever the delay
  EXPECT_EQ(CoinsOnDisk(), 3);
}

TEST_F(SaveManagerTest, ASaveInTheFirstTenSecondsIsWrittenAsSoonAsTheyHavePassedEvenWhilePaused) {
  MakeManager();
  world().time().SetTimeScale(0.f);  // the delay runs on real time
  StepTo(9.0);
  // At 9.0 the first ten seconds are not over, so the save is held. At 9.95 there is still no
  // file, and the frames up to 10.05 write it without another call to Save.
  SetCoinsAndSave(5, false);
  StepTo(9.95);
  EXPECT_EQ(CoinsOnDisk(), -1);
  StepTo(10.05);
  EXPECT_EQ(CoinsOnDisk(), 5);
  EXPECT_GT(SaveManager::lastTimeSaved, 10.f);
}

TEST_F(SaveManagerTest, AHeldBackSaveIsWrittenAtASceneChangeAndTheManagerStays) {
  auto& scenes = world().service<engine::SceneManager>();
  scenes.Register("first", [](engine::World& w) { w.CreateGameObject("SaveManager")->AddComponent<SaveManager>(); });
  scenes.Register("second", [](engine::World&) {});
  scenes.LoadNow("first");
  StepTo(1.0);
  // One second in, so the save is held back; the flush and missing file below confirm that nothing
  // was handed to the writer yet.
  SetCoinsAndSave(11, false);
  world().dataFolder().Flush();
  EXPECT_FALSE(fs::exists(file()));
  // The change happens during the next Step, not in this call.
  scenes.LoadScene("second");
  Step();
  // On disk by the time the new scene is there, without waiting for the writer.
  EXPECT_EQ(SaveContainer::Load(file()).value().progression.coins, 11);
  EXPECT_NE(world().FindObjectOfType<SaveManager>(), nullptr);
}

TEST_F(SaveManagerTest, AHeldBackSaveIsWrittenAtExit) {
  const fs::path folder = dataDir() / "run";
  {
    // A world of its own, so that the end of the block destroys it while the save is still held
    // back and the file can be checked afterwards.
    engine::World run(engine::WorldSettings{folder, {}, 1});
    engine::HeadlessStepper stepper(run);
    run.CreateGameObject("SaveManager")->AddComponent<SaveManager>();
    stepper.StepSeconds(1.f);
    SaveManager::saveContainer.progression.coins = 12;
    SaveManager::Save(false);
    EXPECT_FALSE(fs::exists(folder / "Save.s"));
  }
  EXPECT_EQ(SaveContainer::Load(folder / "Save.s").value().progression.coins, 12);
  engine::LogCapture log;
  EXPECT_FALSE(SaveManager::Save(true));  // the run is over: nothing to write to
  EXPECT_EQ(log.errors(), 1);
}

TEST_F(SaveManagerTest, AFailedWriteSaysSoAndIsTriedAgainAfterTheDelay) {
  MakeManager();
  // A folder of that name makes the write fail. A forced save learns of the failure before it
  // returns, so it gives false and stays pending.
  fs::create_directories(file());  // a folder where the file should go
  engine::LogCapture log;
  SaveManager::saveContainer.progression.coins = 21;
  EXPECT_FALSE(SaveManager::Save(true));
  EXPECT_EQ(log.errors(), 1);
  EXPECT_TRUE(SaveManager::savePending());
  // With the folder gone the pending save can succeed. No frame had run when it failed, so the
  // retry falls at about ten seconds: nothing at 9.9, the 21 coins at 10.1.
  fs::remove(file());
  StepTo(9.9);
  EXPECT_EQ(CoinsOnDisk(), -1);
  StepTo(10.1);
  EXPECT_EQ(CoinsOnDisk(), 21);
}

TEST_F(SaveManagerTest, LevelDurationGrowsByScaledFrameTimeOnceAFrameWithALaterManagerKeepingTheLiveRecord) {
  MakeManager();
  SaveManager::saveContainer.progression.coins = 9;  // not saved yet
  // Loading again would give 0 coins, as no file exists. The second manager must therefore leave
  // the record alone.
  MakeManager();
  EXPECT_EQ(SaveManager::saveContainer.progression.coins, 9);
  world().time().SetTimeScale(0.5f);
  // 120 frames at 60 a second are 2 s, halved by the time scale to 1 s. If both managers counted,
  // the result would be 2.
  Step(120);
  EXPECT_NEAR(SaveManager::saveContainer.progression.levelDuration, 1.0f, 1e-3f);
}

TEST_F(SaveManagerTest, ClearGivesAFreshRecordWithTheRunningVersionAndWritesNothing) {
  MakeManager();
  SaveManager::saveContainer.progression.level = 5;
  SaveManager::saveContainer.isFirstLaunch = false;
  SaveManager::Clear();
  EXPECT_EQ(SaveManager::saveContainer.progression.level, 1);
  EXPECT_TRUE(SaveManager::saveContainer.isFirstLaunch);
  EXPECT_EQ(SaveManager::saveContainer.appVersion, world().app().version());
  world().dataFolder().Flush();
  EXPECT_FALSE(fs::exists(file()));
}

// A good file that cannot be read, or something that is not a file, is not
// corrupt: it stays where it is as it was, the record starts fresh in
// memory, and this run does not save over it (the player is told).
TEST_F(SaveManagerTest, AFileThatCannotBeReadIsLeftAloneAndNeverSavedOver) {
  ZA_SKIP_IN_BROWSER_BUILD("named pipes");
  using Call = testing_support::FaultyFileSystem::Call;
  // 777 differs from the fresh record's 0 and from the 5 set later, so a wrong load or an
  // overwrite shows.
  SaveContainer stored;
  stored.progression.coins = 777;
  const std::string bytes = stored.Serialize();
  // The text in what is also searched for in savingOff(), so the first three entries must match
  // the system's messages for their error codes. An ASSERT inside a make function ends only that
  // function.
  const struct {
    const char* what;
    void (*make)(const fs::path&, const std::string&, testing_support::FaultyFileSystem&);
  } cases[] = {
      {"Input/output error", [](const fs::path& p, const std::string& b, testing_support::FaultyFileSystem& f) {
         ASSERT_TRUE(engine::WriteFileAtomically(p, b));
         f.Add({Call::Open, "Save.s", EIO});
       }},
      {"Permission denied", [](const fs::path& p, const std::string& b, testing_support::FaultyFileSystem& f) {
         ASSERT_TRUE(engine::WriteFileAtomically(p, b));
         f.Add({Call::Open, "Save.s", EACCES});
       }},
      {"Too many open files", [](const fs::path& p, const std::string& b, testing_support::FaultyFileSystem& f) {
         ASSERT_TRUE(engine::WriteFileAtomically(p, b));
         // Here the open succeeds and the read fails, so both stages of loading are covered.
         f.Add({Call::Read, "Save.s", EMFILE});
       }},
      {"a pipe", [](const fs::path& p, const std::string&, testing_support::FaultyFileSystem&) {
         fs::create_directories(p.parent_path());
         // A plain blocking open of a pipe for reading waits until something writes to it, so the
         // load must recognise the pipe first or the test would hang.
         ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
       }},
      {"a folder", [](const fs::path& p, const std::string&, testing_support::FaultyFileSystem&) {
         fs::create_directories(p);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = testing_support::MakeTempDir(std::string("odd-") + c.what);
    const fs::path path = folder / "Save.s";
    testing_support::FaultyFileSystem files;
    c.make(path, bytes, files);
    // Looks at the type without opening the path, which matters for the pipe.
    const auto type = fs::symlink_status(path).type();
    {
      // The world uses files through a pointer, so files is declared outside this block and
      // outlives it.
      engine::World run(engine::WorldSettings{folder, {}, 1, &files});
      engine::HeadlessStepper stepper(run);
      engine::LogCapture log;
      run.CreateGameObject("SaveManager")->AddComponent<SaveManager>();
      EXPECT_TRUE(SaveManager::saveContainer.isFirstLaunch);
      EXPECT_EQ(SaveManager::saveContainer.progression.coins, 0);
      EXPECT_NE(SaveManager::savingOff().find(c.what), std::string::npos) << SaveManager::savingOff();
      EXPECT_TRUE(log.Contains(path.string())) << log.text();
      ASSERT_EQ(run.dataFolder().notices().size(), 1u);
      EXPECT_TRUE(run.dataFolder().notices()[0].key.starts_with("notice_save_")) << run.dataFolder().notices()[0].key;
      EXPECT_EQ(run.dataFolder().notices()[0].arguments, std::vector<std::string>{"Save.s"});
      SaveManager::saveContainer.progression.coins = 5;
      EXPECT_FALSE(SaveManager::Save(true));
      // Eleven seconds pass the delay, giving a retry its chance. The unforced Save after it gives
      // the end of the world one too; neither may touch the path.
      stepper.StepSeconds(11.f);
      SaveManager::Save(false);
    }
    files.Clear();
    EXPECT_EQ(fs::symlink_status(path).type(), type);
    // Only the regular files have bytes to compare; the pipe and the folder are checked by type
    // alone.
    if (type == fs::file_type::regular) {
      EXPECT_EQ(engine::ReadWholeFile(path), bytes);
    }
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 1) << "nothing moved aside, nothing written beside it";
  }
}

TEST_F(SaveManagerTest, AFieldThatDoesNotReadKeepsItsDefaultAndTheRestLoads) {
  SaveContainer stored;
  stored.progression.coins = 3'000'000'000LL;
  std::string bytes = stored.Serialize();
  // The 16 characters replaced are the whole level element. The new number is too large for an
  // int, while the document stays well formed.
  bytes.replace(bytes.find("<level>1</level>"), 16, "<level>99999999999</level>");
  ASSERT_TRUE(engine::WriteFileAtomically(file(), bytes));
  engine::LogCapture log;
  MakeManager();
  EXPECT_EQ(SaveManager::saveContainer.progression.coins, 3'000'000'000LL);
  EXPECT_EQ(SaveManager::saveContainer.progression.level, 1);
  EXPECT_FALSE(SaveManager::saveContainer.isFirstLaunch);
  EXPECT_EQ(log.errors(), 1);
  // The position follows the layout that Serialize writes, so adding or moving fields ahead of
  // level changes these numbers.
  EXPECT_TRUE(log.Contains("<level> at line 15, column 6") && log.Contains("99999999999")) << log.text();
  int copies = 0;
  // Save.s may stand beside the copy, so other names are skipped. The copy keeps the original
  // bytes, since the next save replaces the unread value with the default.
  for (const auto& entry : fs::directory_iterator(dataDir())) {
    if (!entry.path().filename().string().starts_with("Save.s.corrupt-")) continue;
    EXPECT_EQ(engine::ReadWholeFile(entry.path()), bytes);
    ++copies;
  }
  EXPECT_EQ(copies, 1);
  ASSERT_TRUE(SaveManager::Save(true));
  EXPECT_EQ(CoinsOnDisk(), 3'000'000'000LL);
}

}  // namespace
}  // namespace ZIDIV
