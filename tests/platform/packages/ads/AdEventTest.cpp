/*
 * Raises events and checks which handlers ran, in what order and how often. It covers
 * unsubscribing, subscribing from inside a handler and subscribing from several threads at once.
 */
#include "platform/packages/ads/AdEvent.h"
#include "tests/support/BrowserBuildSkip.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(AdEvent, RaisesInSubscriptionOrderAndForgetsUnsubscribed) {
  AdEvent<std::string> event;
  std::vector<std::string> seen;
  event.Subscribe([&](std::string p) { seen.push_back("a:" + p); });
  const auto b = event.Subscribe([&](std::string p) { seen.push_back("b:" + p); });
  event.Subscribe([&](std::string p) { seen.push_back("c:" + p); });
  event.Unsubscribe(b);
  event.Invoke("x");
  EXPECT_EQ(seen, (std::vector<std::string>{"a:x", "c:x"}));
  EXPECT_EQ(event.Subscribe(nullptr), 0u);
}

TEST(AdEvent, AHandlerThatSubscribesDuringARaiseRunsFromTheNextOne) {
  AdEvent<> event;
  int late = 0;
  // Each raise adds one more inner handler. The second raise runs the one added by the first but
  // not the one it adds itself, so the count is 1 and not 2.
  event.Subscribe([&] { event.Subscribe([&] { ++late; }); });
  event.Invoke();
  EXPECT_EQ(late, 0);
  event.Invoke();
  EXPECT_EQ(late, 1);
}

TEST(AdEvent, SubscribersFromManyThreadsAreAllKept) {
  ZA_SKIP_IN_BROWSER_BUILD("threads");
  AdEvent<> event;
  std::atomic<int> calls{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        const auto kept = event.Subscribe([&] { ++calls; });
        // Adds a million, so even one handler left behind would swamp the expected 1600.
        const auto dropped = event.Subscribe([&] { calls += 1000000; });
        event.Unsubscribe(dropped);
        (void)kept;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Raised after the joins, so every subscription is in place.
  event.Invoke();
  EXPECT_EQ(calls.load(), 8 * 200);
}

}  // namespace
}  // namespace engine
