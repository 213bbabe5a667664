#include "platform/render/backend/FrameJobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Every job runs once, and what it did is there once its wait returns, with
// or without threads and frame after frame on the same pool.
TEST(FrameJobs, EachJobRunsOnceAndIsDoneWhenItsWaitReturns) {
  for (const int threads : {0, 1, 3}) {
    FrameJobs jobs(threads);
    EXPECT_EQ(jobs.threads(), threads);
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{17}}) {
      std::vector<int> runs(count, 0);
      std::vector<std::thread::id> by(count);
      jobs.Start(count, [&](std::size_t i) {
        ++runs[i];
        by[i] = std::this_thread::get_id();
      });
      // Waited for out of order, as a caller may.
      for (std::size_t k = count; k-- > 0;) {
        jobs.Wait(k);
        EXPECT_EQ(runs[k], 1) << threads << " threads, job " << k << " of " << count;
      }
      for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(runs[i], 1);
        if (threads == 0) {
          EXPECT_EQ(by[i], std::this_thread::get_id()) << "with no threads the waiter runs it";
        }
      }
    }
  }
}

// A job no worker has taken runs on the thread that waits for it, so a
// worker stuck elsewhere never holds the frame up.
TEST(FrameJobs, AWaiterRunsAJobNoWorkerHasTaken) {
  FrameJobs jobs(1);
  std::atomic<bool> release{false}, started{false};
  std::thread::id second;
  jobs.Start(2, [&](std::size_t i) {
    if (i == 0) {
      started = true;
      while (!release) std::this_thread::yield();
    } else {
      second = std::this_thread::get_id();
    }
  });
  while (!started) std::this_thread::yield();  // the one worker holds job 0
  jobs.Wait(1);
  EXPECT_EQ(second, std::this_thread::get_id());
  release = true;
  jobs.Wait(0);
}

}  // namespace
}  // namespace engine
