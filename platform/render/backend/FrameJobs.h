#pragma once
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few threads for a frame's drawing work that needs no GL (merging the
// batches of a software GL), so the main thread can hand finished work to
// the GL meanwhile. A job not yet taken when the main thread waits for it
// runs on the main thread: a busy machine makes the frame no slower than
// doing it all there. With no threads (the browser) every job runs so.
class FrameJobs {
 public:
  // The threads this machine can spare for them: none without threads.
  static int SpareThreads();

  explicit FrameJobs(int threads = SpareThreads());
  ~FrameJobs();
  FrameJobs(const FrameJobs&) = delete;
  FrameJobs& operator=(const FrameJobs&) = delete;

  // Starts job(0) .. job(count - 1), in any order and at once. The jobs
  // started before must all have been waited for.
  void Start(std::size_t count, std::function<void(std::size_t)> job);
  // Returns once job i has run.
  void Wait(std::size_t i);
  int threads() const { return static_cast<int>(threads_.size()); }

 private:
  void Work();
  // Runs the next job no one has taken; false with none left.
  bool RunOne(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::function<void(std::size_t)> job_;
  std::size_t count_ = 0, next_ = 0;
  std::vector<char> done_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine
