#include "platform/app/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string Describe(const std::string& what, const fs::path& path, int err) {
  return what + " " + path.string() + ": " + std::strerror(err);
}

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Closes on every path out, so an early return cannot leak the descriptor.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Returns close's own verdict: on some file systems a failed write shows
  // up only here.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Unique within this process and, through the pid, among processes sharing
// the folder.
fs::path TemporaryPathFor(const fs::path& path) {
  static std::atomic<unsigned> counter{0};
  const std::string name = "." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                           std::to_string(counter.fetch_add(1));
  return path.parent_path() / name;
}

// Makes the rename itself durable; a folder that cannot be synced (some
// file systems refuse) does not undo a write that has already happened.
void SyncFolder(const fs::path& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames only if `to` does not exist. Falls back to link + unlink where
// the file system lacks the no-replace rename; both refuse an existing name.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(__EMSCRIPTEN__)
  // The page's file system has neither; one thread owns it, so a look first is enough.
  struct stat taken{};
  if (::lstat(to.c_str(), &taken) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
#else
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
#endif
}

}  // namespace

bool WriteFileAtomically(const fs::path& path, std::string_view bytes, std::string* error) {
  if (path.empty() || !path.has_filename()) return Fail(error, "cannot write a file without a name: " + path.string());
  const fs::path target = path.parent_path().empty() ? fs::path(".") / path : path;
  const fs::path folder = target.parent_path();

  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return Fail(error, "cannot create folder " + folder.string() + ": " + ec.message());

  const fs::path temporary = TemporaryPathFor(target);
  FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!fd.valid()) return Fail(error, Describe("cannot create", temporary, errno));

  // A replaced file keeps its permissions; a private save stays private.
  struct stat existing{};
  if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    ::fchmod(fd.get(), existing.st_mode & 07777);
  }

  auto abandon = [&](const char* what, const fs::path& subject) {
    const int err = errno;
    ::unlink(temporary.c_str());
    return Fail(error, Describe(what, subject, err));
  };
  if (!WriteAll(fd.get(), bytes)) return abandon("cannot write", temporary);
  if (::fsync(fd.get()) != 0) return abandon("cannot flush", temporary);
  if (!fd.Close()) return abandon("cannot close", temporary);
  if (::rename(temporary.c_str(), target.c_str()) != 0) return abandon("cannot replace", target);
  SyncFolder(folder);
  return true;
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return std::nullopt;
  struct stat info{};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;

  std::string bytes;
  bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got == 0) return bytes;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

fs::path MoveAside(const fs::path& path) {
  if (path.empty() || !path.has_filename()) return {};
  const std::string base = path.filename().string() + ".corrupt-" + TimeStamp();
  // A bound on the tries, so a folder full of earlier copies cannot loop us.
  for (int n = 0; n < 1000; ++n) {
    const fs::path aside = path.parent_path() / (n == 0 ? base : base + "-" + std::to_string(n));
    const int err = RenameNoReplace(path, aside);
    if (err == 0) return aside;
    if (err != EEXIST) return {};
  }
  return {};
}

}  // namespace engine
