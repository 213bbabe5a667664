/*
 * Passes each call straight to the operating system without retrying EINTR or finishing a short
 * write; SaveWriter::WriteLines loops for that itself.
 */
#include "platform/file/FileSystem.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace engine {

int FileSystem::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileSystem::Read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }
ssize_t FileSystem::Write(int fd, const void* bytes, size_t size) { return ::write(fd, bytes, size); }
int FileSystem::Fsync(int fd) { return ::fsync(fd); }
int FileSystem::Close(int fd) { return ::close(fd); }
int FileSystem::Rename(const char* from, const char* to) { return ::rename(from, to); }

// Built once on first use, even if two threads make that first call together.
FileSystem& FileSystem::Real() {
  static FileSystem real;
  return real;
}

}  // namespace engine
