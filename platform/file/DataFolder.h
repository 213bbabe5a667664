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

  // What the player should be told about saving (the folder in use, a file
  // that could not be read and is not saved over), in the order it came,
  // each once. A notice is a text key of the game's localisation table and
  // the values of its places, so it reads in the player's language.
  struct Notice {
    std::string key;
    std::vector<std::string> arguments;
    bool operator==(const Notice&) const = default;
  };
  const std::vector<Notice>& notices() const { return notices_; }
  void AddNotice(std::string key, std::vector<std::string> arguments = {});

  // The writer's news to the log; call on the main thread (each frame).
  void ReportWriterNews();
  // Waits for the writer (exit, scene change, the app paused or hidden).
  void Flush();

 private:
  std::filesystem::path folder_;
  FileSystem& files_;
  std::unique_ptr<FolderLock> lock_;
  bool savingAllowed_ = true;
  std::vector<Notice> notices_;
  std::vector<std::string> news_;
  std::unique_ptr<SaveWriter> writer_;
};

}  // namespace engine
