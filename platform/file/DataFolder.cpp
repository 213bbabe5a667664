/*
 * Tries the folder lock first and lets the outcome decide whether saving is allowed and whether
 * leftovers are cleaned up. Writer messages are pulled into a reused member buffer and logged on
 * the calling thread. Flush waits for the writer before it collects, so the outcome of those
 * writes is in the log when it returns.
 */
#include "platform/file/DataFolder.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/file/AtomicFile.h"

namespace engine {

DataFolder::DataFolder(std::filesystem::path folder, FileSystem& files, Locking locking, SaveWriter::Mode mode)
    : folder_(std::move(folder)), files_(files), writer_(std::make_unique<SaveWriter>(files, mode)) {
  if (locking == Locking::NoLock) return;
  // Taken before the lock attempt, so the cleanup below passes over files changed since this
  // start.
  const auto opened = std::chrono::system_clock::now();
  lock_ = std::make_unique<FolderLock>(folder_);
  if (lock_->inUse()) {
    savingAllowed_ = false;
    Log::Error("saved data: " + lock_->problem() + "; this copy plays on without saving");
    AddNotice("notice_folder_in_use");
    return;
  }
  if (!lock_->held()) Log::Warning("saved data: " + lock_->problem());
  // Only with the lock: another copy's temporary file may be half written.
  if (const int removed = RemoveLeftoverTemporaries(folder_, opened); removed > 0)
    Log::Info("saved data: removed " + std::to_string(removed) + " temporary files an interrupted save left behind");
}

// Members are destroyed in reverse order: writer_ goes before lock_, so the lock outlasts the
// writer's thread.
DataFolder::~DataFolder() { Flush(); }

void DataFolder::AddNotice(std::string key, std::vector<std::string> arguments) {
  Notice notice{std::move(key), std::move(arguments)};
  if (std::find(notices_.begin(), notices_.end(), notice) == notices_.end()) notices_.push_back(std::move(notice));
}

void DataFolder::ReportWriterNews() {
  writer_->TakeReports(news_);
  for (const std::string& line : news_) {
    // SaveWriter::Finished starts its failure lines with "cannot save: "; changing that wording
    // would log failures as Info.
    if (line.starts_with("cannot")) Log::Error("saved data: " + line);
    else Log::Info("saved data: " + line);
  }
  news_.clear();
}

void DataFolder::Flush() {
  writer_->Flush();
  ReportWriterNews();
}

}  // namespace engine
