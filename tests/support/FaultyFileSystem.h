#pragma once

#include <cerrno>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/file/FileSystem.h"

namespace testing_support {

// The machine's file system, but a call on a file whose name ends with a
// rule's suffix fails with the rule's error, as many times as it says
// (-1: always). Tests inject disk faults with it instead of chmod, which
// root ignores.
class FaultyFileSystem : public engine::FileSystem {
 public:
  enum class Call { Open, Read, Write, Fsync, Close, Rename };
  struct Fault {
    Call call;
    std::string suffix;  // of the path, or of the temporary file's path
    int error;
    int times = -1;
  };

  void Add(Fault fault) {
    std::lock_guard lock(mutex_);
    faults_.push_back(std::move(fault));
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
  }
  int calls(Call call) {
    std::lock_guard lock(mutex_);
    return counts_[call];
  }

  int Open(const char* path, int flags, mode_t mode) override {
    if (Faulted(Call::Open, path)) return -1;
    const int fd = engine::FileSystem::Open(path, flags, mode);
    std::lock_guard lock(mutex_);
    if (fd >= 0) paths_[fd] = path;
    return fd;
  }
  ssize_t Read(int fd, void* buffer, size_t size) override {
    return Faulted(Call::Read, PathOf(fd)) ? -1 : engine::FileSystem::Read(fd, buffer, size);
  }
  ssize_t Write(int fd, const void* bytes, size_t size) override {
    return Faulted(Call::Write, PathOf(fd)) ? -1 : engine::FileSystem::Write(fd, bytes, size);
  }
  int Fsync(int fd) override { return Faulted(Call::Fsync, PathOf(fd)) ? -1 : engine::FileSystem::Fsync(fd); }
  int Close(int fd) override {
    const std::string path = PathOf(fd);
    const int closed = engine::FileSystem::Close(fd);  // the descriptor goes whatever close says
    {
      std::lock_guard lock(mutex_);
      paths_.erase(fd);
    }
    return Faulted(Call::Close, path) ? -1 : closed;
  }
  int Rename(const char* from, const char* to) override {
    return Faulted(Call::Rename, to) ? -1 : engine::FileSystem::Rename(from, to);
  }

 private:
  std::string PathOf(int fd) {
    std::lock_guard lock(mutex_);
    const auto found = paths_.find(fd);
    return found == paths_.end() ? std::string() : found->second;
  }
  bool Faulted(Call call, const std::string& path) {
    std::lock_guard lock(mutex_);
    ++counts_[call];
    for (Fault& fault : faults_) {
      if (fault.call != call || fault.times == 0 || !Matches(path, fault.suffix)) continue;
      if (fault.times > 0) --fault.times;
      errno = fault.error;
      return true;
    }
    return false;
  }
  // A temporary file ".name.tmp-<pid>-<n>" counts as its file's own name.
  static bool Matches(const std::string& path, const std::string& suffix) {
    if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
      return true;
    const auto mark = path.rfind(".tmp-");
    return mark != std::string::npos && mark >= suffix.size() && path.compare(mark - suffix.size(), suffix.size(), suffix) == 0;
  }

  std::mutex mutex_;
  std::vector<Fault> faults_;
  std::map<int, std::string> paths_;
  std::map<Call, int> counts_;
};

}  // namespace testing_support
