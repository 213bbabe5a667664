#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/file/FileSystem.h"

namespace engine {

// The one writer of saved data, off the frame. The frame hands over whole
// files (the newest snapshot of a file replaces one not yet written) and
// lines to append; a background thread writes them in the order they came
// for each file, each whole file atomically with its fsyncs, well within a
// quarter of a second (a pass waits a moment after the last, so that
// hand-overs in quick succession make one write). Where there are no
// threads (the browser), every hand-over is written at once on the caller's
// thread.
//
// Handing over allocates nothing once warm: Replace swaps buffers with the
// caller, who refills the one it gets back.
class SaveWriter {
 public:
  enum class Mode { Background, Synchronous };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  static constexpr Mode kDefaultMode = Mode::Synchronous;
#else
  static constexpr Mode kDefaultMode = Mode::Background;
#endif

  // Between two passes of the writer, well inside the quarter second a change may take to reach the disk.
  static constexpr std::chrono::milliseconds kPassSpacing{40};

  explicit SaveWriter(FileSystem& files = FileSystem::Real(), Mode mode = kDefaultMode,
                      std::chrono::milliseconds passSpacing = kPassSpacing);
  // Writes everything handed over, then stops the thread.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // The whole new content of `path`. `bytes` comes back holding a spare
  // buffer (its content unspecified) for the caller to reuse.
  void Replace(const std::filesystem::path& path, std::string& bytes);
  // `bytes` goes at the end of `path`, after what was handed over before.
  void Append(const std::filesystem::path& path, std::string_view bytes);
  // Returns once everything handed over before the call is written or has
  // failed. A failed whole file is not tried again by itself: its owner
  // hands it over anew (failing() tells it to). Lines that failed wait for
  // the next hand-over.
  void Flush();

  // The last write of `path` failed, and nothing newer has succeeded.
  bool failing(const std::filesystem::path& path);

  // Runs after each completed write, on the thread that wrote it (the
  // browser syncs its store from here).
  void SetAfterWrite(std::function<void(const std::filesystem::path&)> afterWrite);

  // What went wrong (or right again) since the last call, one line each,
  // for the caller to log on its own thread.
  void TakeReports(std::vector<std::string>& out);

 private:
  struct Slot {
    std::filesystem::path path;
    std::string pending;  // whole-file snapshot not yet written
    bool hasPending = false;
    std::string appends;  // lines not yet written
    std::string writing;  // the writer's own buffers
    std::string appending;
    bool failing = false;
  };

  Slot& SlotFor(const std::filesystem::path& path);  // under mutex_
  void Run();
  // One pass over the files with work waiting; false when there was none.
  bool WritePass(std::unique_lock<std::mutex>& lock);
  bool WriteWhole(const std::filesystem::path& path, std::string_view bytes, std::string& error);
  bool WriteLines(const std::filesystem::path& path, std::string_view bytes, std::string& error);
  void Finished(Slot& slot, bool ok, const std::string& error);  // under mutex_

  FileSystem& files_;
  const Mode mode_;
  const std::chrono::milliseconds passSpacing_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<Slot> slots_;  // a handful of files, each at a stable address
  std::uint64_t handedOver_ = 0, finished_ = 0;
  bool stopping_ = false;
  int flushing_ = 0;  // callers waiting in Flush: the writer does not pause for them
  std::vector<std::string> reports_;
  std::function<void(const std::filesystem::path&)> afterWrite_;
  std::thread thread_;
};

}  // namespace engine
