#include "platform/render/backend/FrameJobs.h"

#include <algorithm>

namespace engine {

int FrameJobs::SpareThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return 0;
#elif defined(__SANITIZE_ADDRESS__)
  // The leak checker's scan at exit crashes now and then (a fault of its
  // own: "Tracer caught signal 11") in a process that holds these threads
  // beside a software GL's; a sanitized build merges on the main thread,
  // and the pool's own tests still run it with threads.
  return 0;
#else
  // Two or three are enough for a dozen batches; the rest of the machine is the software GL's.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores / 4, 1, 3);
#endif
}

FrameJobs::FrameJobs(int threads) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

FrameJobs::~FrameJobs() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void FrameJobs::Start(std::size_t count, std::function<void(std::size_t)> job) {
  {
    std::lock_guard lock(mutex_);
    job_ = std::move(job);
    count_ = count;
    next_ = 0;
    done_.assign(count, 0);
  }
  wake_.notify_all();
}

void FrameJobs::Wait(std::size_t i) {
  std::unique_lock lock(mutex_);
  while (!done_[i]) {
    if (!RunOne(lock)) finished_.wait(lock);
  }
}

bool FrameJobs::RunOne(std::unique_lock<std::mutex>& lock) {
  if (next_ >= count_) return false;
  const std::size_t i = next_++;
  lock.unlock();
  job_(i);
  lock.lock();
  done_[i] = 1;
  finished_.notify_all();
  return true;
}

void FrameJobs::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || next_ < count_; });
    if (stopping_) return;
    RunOne(lock);
  }
}

}  // namespace engine
