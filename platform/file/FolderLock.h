#pragma once

#include <filesystem>
#include <string>

namespace engine {

// An advisory lock on a data folder (on the folder itself, so it leaves no
// file behind), held while this object lives, so two copies of the game on
// one folder find each other: the second one gets no lock and must not
// save. The system drops the lock when the process ends, also when it is
// killed.
class FolderLock {
 public:
  // Tries once without waiting. Creates the folder when missing.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return held_; }
  // Another process holds the lock: this one must not save. A lock that
  // could not be taken for any other reason (a read-only folder) says so in
  // problem() but does not stop saving.
  bool inUse() const { return inUse_; }
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  bool held_ = false;
  bool inUse_ = false;
  std::string problem_;
};

}  // namespace engine
