#pragma once

#include <sys/types.h>

namespace engine {

// The few system calls saved data goes through, so tests can make any of
// them fail with the error a real disk gives (EIO, EACCES, ENOSPC...)
// without chmod, which root ignores. Each returns what the system call
// returns and leaves errno set on failure. Calls may come from the
// saved-data writer's thread at the same time as from the main thread.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Read(int fd, void* buffer, size_t size);
  virtual ssize_t Write(int fd, const void* bytes, size_t size);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);

  // The machine's own; what everything uses unless told otherwise.
  static FileSystem& Real();
};

}  // namespace engine
