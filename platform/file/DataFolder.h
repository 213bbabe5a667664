#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/file/FileSystem.h"
#include "platform/file/FolderLock.h"
#include "platform/file/SaveWriter.h"

namespace engine {

// The folder saved data lives in, as one run sees it: the lock that keeps a
// second copy of the game from saving over this one, the writer every
// saved file goes through, and what the player should be told about saving.
// Opening it removes the temporary files that earlier runs, killed while
// saving, left behind.
class DataFolder {
 public:
  enum class Locking { Lock, NoLock };
  explicit DataFolder(std::filesystem::path folder, FileSystem& files = FileSystem::Real(),
                      Locking locking = Locking::Lock, SaveWriter::Mode mode = SaveWriter::kDefaultMode);
  // Everything handed over is written first.
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& path() const { return folder_; }
  FileSystem& files() { return files_; }
  SaveWriter& writer() { return *writer_; }

  // False when another copy of the game holds the folder: nothing is written.
  bool savingAllowed() const { return savingAllowed_; }

  // Lines for the player about saving (the folder in use, a file that could
  // not be read and is not saved over), in the order they came, each once.
  const std::vector<std::string>& notices() const { return notices_; }
  void AddNotice(const std::string& line);

  // The writer's news to the log; call on the main thread (each frame).
  void ReportWriterNews();
  // Waits for the writer (exit, scene change, the app paused or hidden).
  void Flush();

 private:
  std::filesystem::path folder_;
  FileSystem& files_;
  std::unique_ptr<FolderLock> lock_;
  bool savingAllowed_ = true;
  std::vector<std::string> notices_;
  std::vector<std::string> news_;
  std::unique_ptr<SaveWriter> writer_;
};

}  // namespace engine
