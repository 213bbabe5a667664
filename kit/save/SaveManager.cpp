/*
 * Keeps one static record for the whole run, loads it from disk on the first Awake and hands
 * serialized snapshots to the data folder's writer. world_ ties the statics to that first
 * manager's world, and no save goes through until it is set. A save request either writes at once
 * or sets pending_, which SaveScheduler later turns into a write through WritePending. Once
 * savingOff_ holds a reason, the record lives on in memory, but Write refuses to touch the file
 * until another load clears the reason.
 */
#include "kit/save/SaveManager.h"

#include <string>
#include <system_error>

#include "kit/save/SaveScheduler.h"
#include "platform/file/AtomicFile.h"
#include "platform/file/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ZIDIV {

void SaveManager::Awake() {
  world().DontDestroyOnLoad(&gameObject());
  world().service<SaveScheduler>();
  // A later manager of the same run keeps the live record: reloading the file
  // would throw away changes not written yet.
  if (world_ == &world()) return;
  world_ = &world();
  lastTimeSaved = 0.f;
  pending_ = false;
  LoadOrCreate();
}

// The first manager to claim the frame adds its time, so with three managers alive a 0.02 s frame
// still adds 0.02 s and not 0.06 s.
void SaveManager::Update() {
  engine::World& w = world();
  if (w.service<SaveScheduler>().ClaimFrame(w.time().frameCount()))
    saveContainer.progression.levelDuration += w.time().deltaTime();
}

std::filesystem::path SaveManager::filePath() {
  if (!world_) return std::filesystem::path(filename);
  return world_->app().persistentDataPath() / filename;
}

void SaveManager::LoadOrCreate() {
  // These statics outlive a world, so what an earlier run concluded must be reset before this
  // run's file is judged.
  savingOff_.clear();
  savingOffReported_ = false;
  handedOver_ = false;
  const std::filesystem::path path = filePath();
  engine::DataFolder& folder = world_->dataFolder();
  const engine::FileRead read = engine::ReadFile(path, folder.files(), SaveContainer::kMostBytes);
  if (read.status == engine::FileRead::Status::Missing) {
    NewContainer();
    return;
  }
  if (read.status == engine::FileRead::Status::Unreadable) {
    TurnSavingOff("could not be read (" + read.problem + ")", "notice_save_unreadable");
    engine::Log::Error("SaveManager: " + path.string() + " could not be read (" + read.problem +
                       "); left as it is, starting from a fresh record that is not saved over it");
    NewContainer();
    return;
  }
  // A status other than Read skips Parse and leaves loaded empty, so the reason logged below is
  // then read.problem.
  std::string error = read.problem;
  std::vector<std::string> dropped;
  std::optional<SaveContainer> loaded;
  if (read.status == engine::FileRead::Status::Read) loaded = SaveContainer::Parse(read.bytes, &error, &dropped);
  if (!loaded) {
    // Kept for whoever wants to look at it; the run starts from a fresh record.
    const std::filesystem::path aside = engine::MoveAside(path);
    if (aside.empty()) TurnSavingOff("could not be understood or moved aside", "notice_save_not_understood");
    engine::Log::Error("SaveManager: " + path.string() + " " + error + "; " +
                       (aside.empty() ? "it could not be moved aside either, so it is not saved over"
                                      : "moved aside to " + aside.filename().string()) +
                       "; starting from a fresh record");
    NewContainer();
    return;
  }
  saveContainer = std::move(*loaded);
  saveContainer.appVersion = world_->app().version();
  saveContainer.isFirstLaunch = false;
  if (dropped.empty()) return;
  // The next save would lose what did not read: its bytes stay aside.
  std::string kept;
  // No copy is needed where Write would refuse anyway. If the copy fails, saving is turned off,
  // because the next save would overwrite the only file that still holds the dropped fields.
  if (folder.savingAllowed()) {
    const std::filesystem::path copy = engine::CopyAside(path, read.bytes, folder.files());
    if (copy.empty()) TurnSavingOff("could not be copied aside before fields that did not read were reset", "notice_save_not_copied");
    else kept = " (the file as it was is kept in " + copy.filename().string() + ")";
  }
  std::string listed;
  for (const std::string& line : dropped) listed += (listed.empty() ? "" : "; ") + line;
  engine::Log::Error("SaveManager: " + path.string() + ": " + std::to_string(dropped.size()) +
                     (dropped.size() == 1 ? " field" : " fields") + " did not read and keep their defaults" + kept +
                     ": " + listed);
}

void SaveManager::TurnSavingOff(const std::string& why, const char* noticeKey) {
  savingOff_ = why;
  world_->dataFolder().AddNotice(noticeKey, {std::string(filename)});
}

bool SaveManager::Save(bool forceSave) {
  if (!world_) {
    engine::Log::Error("SaveManager: Save called before any save manager was created; nothing written");
    return false;
  }
  if (!forceSave && !DelayPassed()) {
    pending_ = true;
    return true;
  }
  return Write(forceSave);
}

bool SaveManager::DelayPassed() {
  // The comparison is strict: after a write at 12 s with a delay of 10 s, an unforced save is held
  // back up to and including 22 s. As lastTimeSaved starts at 0, the first ten seconds of a run
  // hold saves back too.
  return world_->time().realtimeSinceStartup() > static_cast<double>(lastTimeSaved) + delayBetweenSaves;
}

bool SaveManager::Write(bool waitForDisk) {
  // The time and pending_ are set before the saving-off test, so a refused save is not tried again
  // on the next frame.
  lastTimeSaved = static_cast<float>(world_->time().realtimeSinceStartup());
  pending_ = false;
  engine::DataFolder& folder = world_->dataFolder();
  if (!savingOff_.empty() || !folder.savingAllowed()) {
    if (!savingOffReported_) {
      engine::Log::Error("SaveManager: not saving " + filePath().string() + " in this run (" +
                         (savingOff_.empty() ? "another copy of the game is using its folder" : savingOff_) +
                         "); the record stays in memory");
      savingOffReported_ = true;
    }
    return false;
  }
  snapshot_ = saveContainer.Serialize();
  folder.writer().Replace(filePath(), snapshot_);
  handedOver_ = true;
  // True here means handed over, not yet on disk; NoticeFailedWrite picks up a failure that shows
  // later.
  if (!waitForDisk) return true;
  folder.Flush();
  if (!folder.writer().failing(filePath())) return true;
  // lastTimeSaved was set at the top of this call, so the retry waits a full delay instead of
  // running on the next frame.
  pending_ = true;
  return false;
}

void SaveManager::NoticeFailedWrite() {
  // A write that failed off the frame is due again once the delay allows.
  if (world_ && handedOver_ && !pending_ && world_->dataFolder().writer().failing(filePath())) pending_ = true;
}

void SaveManager::WritePending(bool ignoreDelay) {
  if (!pending_ || !world_) return;
  if (ignoreDelay || DelayPassed()) Write(false);
}

void SaveManager::Unbind(const engine::World& world) {
  // A world that does not own the record must not cut off the one that does; a repeated call for
  // the same world also ends here.
  if (world_ != &world) return;
  world_ = nullptr;
  pending_ = false;
}

void SaveManager::NewContainer() {
  saveContainer = SaveContainer{};
  saveContainer.appVersion = world_ ? world_->app().version() : engine::Application().version();
}

void SaveManager::Clear() { NewContainer(); }

}  // namespace ZIDIV
