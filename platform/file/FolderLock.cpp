/*
 * Opens the folder and tries flock on its descriptor, which stays in fd_ until destruction because
 * closing it gives up the lock. The browser build takes no lock and reports it as held.
 */
#include "platform/file/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

FolderLock::FolderLock(const std::filesystem::path& folder) {
#ifdef __EMSCRIPTEN__
  // A page has its file system to itself.
  (void)folder;
  held_ = true;
#else
  // The result is not checked: if the folder could not be made, the open below fails and reports
  // why.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    problem_ = "cannot open " + folder.string() + ": " + std::strerror(errno);
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    held_ = true;
    return;
  }
  inUse_ = errno == EWOULDBLOCK;
  problem_ = inUse_ ? "another copy of the game is using " + folder.string()
                    : "cannot lock " + folder.string() + ": " + std::strerror(errno);
#endif
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
