#include "platform/file/SaveWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/file/AtomicFile.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Lines of a log that cannot be written wait in memory up to this much;
// beyond it the oldest go, so a full disk cannot grow the game without end.
constexpr std::size_t kMaxWaitingLines = 1 << 20;
// Room for the lines a file is handed between two writes, so that a line appended in play seldom allocates.
constexpr std::size_t kLineRoom = 4096;

}  // namespace

SaveWriter::SaveWriter(FileSystem& files, Mode mode, std::chrono::milliseconds passSpacing)
    : files_(files), mode_(mode), passSpacing_(passSpacing) {
  if (mode_ == Mode::Background) thread_ = std::thread([this] { Run(); });
}

SaveWriter::~SaveWriter() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

SaveWriter::Slot& SaveWriter::SlotFor(const fs::path& path) {
  for (Slot& slot : slots_)
    if (slot.path == path) return slot;
  Slot& made = slots_.emplace_back();
  made.path = path;
  made.appends.reserve(kLineRoom);
  return made;
}

void SaveWriter::Replace(const fs::path& path, std::string& bytes) {
  if (mode_ == Mode::Synchronous) {
    std::string error;
    const bool ok = WriteWhole(path, bytes, error);
    std::lock_guard lock(mutex_);
    Finished(SlotFor(path), ok, error);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    Slot& slot = SlotFor(path);
    // What goes back holds as much as came in, so the caller's next snapshot
    // fits without growing (a fresh slot's spare is empty).
    if (slot.pending.capacity() < bytes.capacity()) slot.pending.reserve(bytes.capacity());
    slot.pending.swap(bytes);
    slot.hasPending = true;
    ++handedOver_;
  }
  wake_.notify_one();
}

namespace {

// Waiting lines beyond the most kept lose their oldest whole lines.
void KeepNewestLines(std::string& lines) {
  if (lines.size() <= kMaxWaitingLines) return;
  const std::size_t cut = lines.find('\n', lines.size() - kMaxWaitingLines);
  lines.erase(0, cut == std::string::npos ? lines.size() : cut + 1);
}

}  // namespace

void SaveWriter::Append(const fs::path& path, std::string_view bytes) {
  std::lock_guard lock(mutex_);
  Slot& slot = SlotFor(path);
  slot.appends.append(bytes);
  KeepNewestLines(slot.appends);
  if (mode_ == Mode::Synchronous) {
    // Lines that could not go before go first, as the writer thread does.
    std::string error;
    const bool ok = WriteLines(path, slot.appends, error);
    if (ok) slot.appends.clear();
    Finished(slot, ok, error);
    return;
  }
  ++handedOver_;
  wake_.notify_one();
}

void SaveWriter::Flush() {
  if (mode_ == Mode::Synchronous) return;
  std::unique_lock lock(mutex_);
  const std::uint64_t target = handedOver_;
  ++flushing_;
  wake_.notify_one();
  done_.wait(lock, [&] { return finished_ >= target; });
  --flushing_;
}

bool SaveWriter::failing(const fs::path& path) {
  std::lock_guard lock(mutex_);
  for (const Slot& slot : slots_)
    if (slot.path == path) return slot.failing;
  return false;
}

void SaveWriter::SetAfterWrite(std::function<void(const fs::path&)> afterWrite) {
  std::lock_guard lock(mutex_);
  afterWrite_ = std::move(afterWrite);
}

void SaveWriter::TakeReports(std::vector<std::string>& out) {
  std::lock_guard lock(mutex_);
  if (reports_.empty()) return;
  for (std::string& line : reports_) out.push_back(std::move(line));
  reports_.clear();
}

void SaveWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    const std::uint64_t mark = handedOver_;
    const bool wrote = WritePass(lock);
    finished_ = mark;
    done_.notify_all();
    // Files just written wait a moment before the next pass, unless someone
    // waits on the disk: a busy stretch's hand-overs (a fast headless run
    // saves the balance many times a second) become one write of the newest.
    if (wrote) wake_.wait_for(lock, passSpacing_, [&] { return stopping_ || flushing_ > 0; });
    if (handedOver_ != mark) continue;
    if (stopping_) return;
    wake_.wait(lock, [&] { return stopping_ || handedOver_ != mark; });
  }
}

bool SaveWriter::WritePass(std::unique_lock<std::mutex>& lock) {
  bool wrote = false;
  for (Slot& slot : slots_) {
    const bool whole = slot.hasPending, lines = !slot.appends.empty();
    if (!whole && !lines) continue;
    if (whole) {
      // The spare left for the next hand-over is made big enough here, off the frame.
      if (slot.writing.capacity() < slot.pending.capacity()) slot.writing.reserve(slot.pending.capacity());
      slot.writing.swap(slot.pending);
    }
    if (lines) {
      slot.appending.swap(slot.appends);
      // As for whole files: the lines of the next hand-over find room made here, off the frame.
      if (slot.appends.capacity() < slot.appending.capacity()) slot.appends.reserve(slot.appending.capacity());
    }
    slot.hasPending = false;
    slot.appends.clear();
    wrote = true;

    lock.unlock();
    std::string error;
    const bool wholeOk = !whole || WriteWhole(slot.path, slot.writing, error);
    const bool linesOk = !lines || WriteLines(slot.path, slot.appending, error);
    lock.lock();

    // Lines that could not go wait, ahead of newer ones, for the next hand-over.
    if (!linesOk && slot.appending.size() + slot.appends.size() <= kMaxWaitingLines) {
      slot.appending.append(slot.appends);
      slot.appends.swap(slot.appending);
    }
    slot.appending.clear();
    Finished(slot, wholeOk && linesOk, error);
  }
  return wrote;
}

bool SaveWriter::WriteWhole(const fs::path& path, std::string_view bytes, std::string& error) {
  return WriteFileAtomically(path, bytes, &error, files_);
}

bool SaveWriter::WriteLines(const fs::path& path, std::string_view bytes, std::string& error) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  // Without blocking on a pipe, and only into a regular file (or a link to one).
  const int fd = files_.Open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  struct stat info{};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (!ok) error = path.string() + " is not a regular file";
  // A line cut short by a kill ends where it was cut: the next one starts on a line of its own.
  char last = '\n';
  if (ok && info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n') {
    while (files_.Write(fd, "\n", 1) < 0 && errno == EINTR) {
    }
  }
  while (ok && !bytes.empty()) {
    const ssize_t written = files_.Write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      error = "cannot append to " + path.string() + ": " + std::strerror(errno);
      ok = false;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (files_.Close(fd) != 0 && ok) {
    error = "cannot append to " + path.string() + ": " + std::strerror(errno);
    ok = false;
  }
  return ok;
}

void SaveWriter::Finished(Slot& slot, bool ok, const std::string& error) {
  if (!ok && !slot.failing) reports_.push_back("cannot save: " + error);
  if (ok && slot.failing) reports_.push_back("saved " + slot.path.string() + " again");
  slot.failing = !ok;
  if (!ok || !afterWrite_) return;
  afterWrite_(slot.path);
}

}  // namespace engine
