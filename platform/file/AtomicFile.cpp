#include "platform/file/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <regex>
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
  FileDescriptor(FileSystem& files, int fd) : files_(files), fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) files_.Close(fd_);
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
    return files_.Close(fd) == 0;
  }

 private:
  FileSystem& files_;
  int fd_;
};

bool WriteAll(FileSystem& files, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = files.Write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

constexpr const char* kTemporaryMark = ".tmp-";

// Unique within this process and, through the pid, among processes sharing
// the folder.
fs::path TemporaryPathFor(const fs::path& path) {
  static std::atomic<unsigned> counter{0};
  const std::string name = "." + path.filename().string() + kTemporaryMark + std::to_string(::getpid()) + "-" +
                           std::to_string(counter.fetch_add(1));
  return path.parent_path() / name;
}

// Makes the rename itself durable; a folder that cannot be synced (some
// file systems refuse) does not undo a write that has already happened.
void SyncFolder(FileSystem& files, const fs::path& folder) {
  FileDescriptor fd(files, files.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (fd.valid()) files.Fsync(fd.get());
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
#ifdef __EMSCRIPTEN__
  // One process owns the browser's file system and link() always fails there.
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

// The file a chain of symbolic links ends at (the path itself when it is
// not a link), so a write replaces that file and leaves the links alone.
fs::path FollowLinks(fs::path path) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) return path;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

// The first free "<name>.corrupt-<time>[-N]" beside `path`, tried through `take`.
fs::path TakeAsideName(const fs::path& path, const std::function<int(const fs::path&)>& take) {
  if (path.empty() || !path.has_filename()) return {};
  const std::string base = path.filename().string() + ".corrupt-" + TimeStamp();
  // A bound on the tries, so a folder full of earlier copies cannot loop us.
  for (int n = 0; n < 1000; ++n) {
    const fs::path aside = path.parent_path() / (n == 0 ? base : base + "-" + std::to_string(n));
    const int err = take(aside);
    if (err == 0) return aside;
    if (err != EEXIST) return {};
  }
  return {};
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

FileRead Unreadable(std::string problem) {
  FileRead result;
  result.status = FileRead::Status::Unreadable;
  result.problem = std::move(problem);
  return result;
}

}  // namespace

bool WriteFileAtomically(const fs::path& path, std::string_view bytes, std::string* error, FileSystem& files) {
  if (path.empty() || !path.has_filename()) return Fail(error, "cannot write a file without a name: " + path.string());
  const fs::path target = FollowLinks(path.parent_path().empty() ? fs::path(".") / path : path);
  const fs::path folder = target.parent_path();

  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return Fail(error, "cannot create folder " + folder.string() + ": " + ec.message());

  const fs::path temporary = TemporaryPathFor(target);
  FileDescriptor fd(files, files.Open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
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
  if (!WriteAll(files, fd.get(), bytes)) return abandon("cannot write", temporary);
  if (files.Fsync(fd.get()) != 0) return abandon("cannot flush", temporary);
  if (!fd.Close()) return abandon("cannot close", temporary);
  if (files.Rename(temporary.c_str(), target.c_str()) != 0) return abandon("cannot replace", target);
  SyncFolder(files, folder);
  return true;
}

FileRead ReadFile(const fs::path& path, FileSystem& files, std::size_t maxBytes) {
  int fd = -1;
  // A signal during the open is a moment's trouble, not a verdict on the file.
  for (int tries = 0; tries < 3; ++tries) {
    fd = files.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd >= 0 || errno != EINTR) break;
  }
  if (fd < 0) {
    const int err = errno;
    struct stat link{};
    if (err == ENOENT && ::lstat(path.c_str(), &link) != 0) return {};
    if (err == ENOENT) return Unreadable("it is a link to nothing");
    return Unreadable(std::strerror(err));
  }
  FileDescriptor owned(files, fd);
  struct stat info{};
  if (::fstat(fd, &info) != 0) return Unreadable(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return Unreadable(std::string("it is ") + KindOf(info.st_mode));
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    FileRead result;
    result.status = FileRead::Status::TooLarge;
    result.problem = "it holds " + std::to_string(info.st_size) + " bytes, more than the " +
                     std::to_string(maxBytes) + " such a file can hold";
    return result;
  }

  FileRead result;
  result.status = FileRead::Status::Read;
  result.bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[16384];
  int interrupted = 0;
  for (;;) {
    const ssize_t got = files.Read(fd, buffer, sizeof buffer);
    if (got == 0) return result;
    if (got < 0) {
      if (errno == EINTR && ++interrupted < 100) continue;
      return Unreadable(std::strerror(errno));
    }
    result.bytes.append(buffer, static_cast<size_t>(got));
    // The file grew while being read: still more than such a file can hold.
    if (result.bytes.size() > maxBytes) {
      result.status = FileRead::Status::TooLarge;
      result.problem = "it grew past " + std::to_string(maxBytes) + " bytes while being read";
      result.bytes.clear();
      return result;
    }
  }
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  FileRead read = ReadFile(path);
  if (read.status != FileRead::Status::Read) return std::nullopt;
  return std::move(read.bytes);
}

fs::path MoveAside(const fs::path& path) {
  return TakeAsideName(path, [&](const fs::path& aside) { return RenameNoReplace(path, aside); });
}

fs::path CopyAside(const fs::path& path, std::string_view bytes, FileSystem& files) {
  const fs::path temporary = TemporaryPathFor(path);
  {
    FileDescriptor fd(files, files.Open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.valid()) return {};
    if (!WriteAll(files, fd.get(), bytes) || files.Fsync(fd.get()) != 0 || !fd.Close()) {
      ::unlink(temporary.c_str());
      return {};
    }
  }
  const fs::path aside = TakeAsideName(path, [&](const fs::path& name) { return RenameNoReplace(temporary, name); });
  if (aside.empty()) ::unlink(temporary.c_str());
  return aside;
}

int RemoveLeftoverTemporaries(const fs::path& folder, std::chrono::system_clock::time_point before) {
  // Exactly the names TemporaryPathFor makes.
  static const std::regex ours(R"(\..+\.tmp-\d+-\d+)");
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& entry = it->path();
    if (!std::regex_match(entry.filename().string(), ours)) continue;
    struct stat info{};
    if (::lstat(entry.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    const auto changed = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
    if (changed >= before) continue;
    if (::unlink(entry.c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace engine
