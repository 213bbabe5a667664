/*
 * Checks a list of handlers that may be changed, or even destroyed, while it is being raised.
 * Handlers log what they do, and the log is compared with the exact sequence. Removal counts at
 * once, even for a raise under way, while a handler added during a raise waits for the next one.
 * Removal goes by id, by owner, or by a ScopedSubscription that unsubscribes when it is destroyed.
 */
#include "platform/events/Callback.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using Log = std::vector<std::string>;

TEST(Callback, RaisesInSubscriptionOrderWithArguments) {
  Callback<int, const std::string&> callback;
  Log log;
  callback.Subscribe([&](int n, const std::string& s) { log.push_back("a" + std::to_string(n) + s); });
  callback.Subscribe([&](int n, const std::string& s) { log.push_back("b" + std::to_string(n) + s); });
  callback.Subscribe([&](int n, const std::string& s) { log.push_back("c" + std::to_string(n) + s); });
  callback.Invoke(7, "x");
  EXPECT_EQ(log, (Log{"a7x", "b7x", "c7x"}));
  EXPECT_EQ(callback.count(), 3u);
}

TEST(Callback, EmptyRaiseDoesNothing) {
  Callback<int> callback;
  EXPECT_TRUE(callback.empty());
  callback.Invoke(1);
  const auto id = callback.Subscribe([](int) { FAIL() << "unsubscribed handler ran"; });
  callback.Unsubscribe(id);
  EXPECT_TRUE(callback.empty());
  callback.Invoke(2);
  // Id 0 is the answer to a null handler, which is not stored.
  EXPECT_EQ(callback.Subscribe(nullptr), 0u);
  EXPECT_TRUE(callback.empty());
}

TEST(Callback, HandlerUnsubscribingItselfRunsOnceAndOthersStillRun) {
  Callback<> callback;
  Log log;
  Callback<>::Id self = 0;
  callback.Subscribe([&] { log.push_back("a"); });
  // The handler captures self by reference because the id is known only once Subscribe has
  // returned.
  self = callback.Subscribe([&] {
    log.push_back("self");
    callback.Unsubscribe(self);
  });
  callback.Subscribe([&] { log.push_back("c"); });
  callback.Invoke();
  callback.Invoke();
  EXPECT_EQ(log, (Log{"a", "self", "c", "a", "c"}));
  EXPECT_EQ(callback.count(), 2u);
}

TEST(Callback, HandlerUnsubscribedByAnEarlierOneDoesNotRunInThatRaise) {
  Callback<> callback;
  Log log;
  Callback<>::Id later = 0;
  callback.Subscribe([&] {
    log.push_back("a");
    callback.Unsubscribe(later);
  });
  later = callback.Subscribe([&] { log.push_back("later"); });
  callback.Subscribe([&] { log.push_back("c"); });
  callback.Invoke();
  EXPECT_EQ(log, (Log{"a", "c"}));
}

TEST(Callback, HandlerSubscribedDuringARaiseFirstRunsAtTheNext) {
  Callback<> callback;
  Log log;
  bool added = false;
  callback.Subscribe([&] {
    log.push_back("a");
    // Stops the second raise from adding another 32 handlers, so its log has "a" and the 32 new
    // ones, 33 in all.
    if (added) return;
    added = true;
    // Enough new handlers to make the list grow while "a" is running.
    for (int i = 0; i < 32; ++i) callback.Subscribe([&, i] { log.push_back("n" + std::to_string(i)); });
    log.push_back("a-after");
  });
  callback.Invoke();
  EXPECT_EQ(log, (Log{"a", "a-after"}));
  log.clear();
  callback.Invoke();
  ASSERT_EQ(log.size(), 33u);
  EXPECT_EQ(log.front(), "a");
  EXPECT_EQ(log.back(), "n31");
}

TEST(Callback, NestedRaisesRunEveryLiveHandler) {
  Callback<int> callback;
  Log log;
  Callback<int>::Id second = 0;
  callback.Subscribe([&](int depth) {
    log.push_back("a" + std::to_string(depth));
    if (depth == 0) callback.Invoke(1);
  });
  second = callback.Subscribe([&](int depth) {
    log.push_back("b" + std::to_string(depth));
    // The inner raise takes "b" away; the outer raise must not run it.
    if (depth == 1) callback.Unsubscribe(second);
  });
  // The outer raise logs a0 and starts the inner one, which logs a1 and b1. By then "b" is gone,
  // so the outer raise ends without a b0.
  callback.Invoke(0);
  EXPECT_EQ(log, (Log{"a0", "a1", "b1"}));
  EXPECT_EQ(callback.count(), 1u);
}

TEST(Callback, UnsubscribeOwnerTakesOnlyThatOwnersHandlers) {
  Callback<> callback;
  Log log;
  int ownerA = 0;
  int ownerB = 0;
  callback.Subscribe([&] { log.push_back("a1"); }, &ownerA);
  callback.Subscribe([&] { log.push_back("b"); }, &ownerB);
  callback.Subscribe([&] { log.push_back("none"); });
  callback.Subscribe([&] { log.push_back("a2"); }, &ownerA);
  callback.UnsubscribeOwner(&ownerA);
  // A null owner matches nothing: the handler subscribed without an owner must still run.
  callback.UnsubscribeOwner(nullptr);
  callback.Invoke();
  EXPECT_EQ(log, (Log{"b", "none"}));
}

TEST(Callback, OwnerUnsubscribedDuringARaiseStopsItsRemainingHandlers) {
  Callback<> callback;
  Log log;
  int owner = 0;
  callback.Subscribe([&] {
    log.push_back("first");
    // Removes the handler that is running along with the later one of the same owner; "other",
    // between them, is not affected.
    callback.UnsubscribeOwner(&owner);
  }, &owner);
  callback.Subscribe([&] { log.push_back("other"); });
  callback.Subscribe([&] { log.push_back("owned"); }, &owner);
  callback.Invoke();
  EXPECT_EQ(log, (Log{"first", "other"}));
  EXPECT_EQ(callback.count(), 1u);
}

TEST(Callback, ThrowingHandlerLeavesTheCallbackUsable) {
  Callback<> callback;
  int runs = 0;
  Callback<>::Id thrower = 0;
  thrower = callback.Subscribe([&] {
    // Unsubscribes before throwing: the removal must hold although the raise ends by an exception,
    // so the second raise reaches only the counting handler.
    callback.Unsubscribe(thrower);
    throw std::runtime_error("handler fault");
  });
  callback.Subscribe([&] { ++runs; });
  EXPECT_THROW(callback.Invoke(), std::runtime_error);
  callback.Invoke();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(callback.count(), 1u);
}

TEST(Callback, DestroyedByItsOwnHandlerStopsTheRaise) {
  auto callback = std::make_unique<Callback<>>();
  Log log;
  callback->Subscribe([&] {
    log.push_back("a");
    // Destroys the callback, and with it the handler's own storage, in the middle of the raise.
    // This is the handler's last statement, so it touches no capture afterwards, and Invoke must
    // stop without going on to "b".
    callback.reset();
  });
  callback->Subscribe([&] { log.push_back("b"); });
  callback->Invoke();
  EXPECT_EQ(log, (Log{"a"}));
}

TEST(ScopedSubscription, UnsubscribesWhenDestroyedAndFollowsMoves) {
  Callback<> callback;
  int runs = 0;
  {
    ScopedSubscription outer;
    {
      ScopedSubscription inner = callback.SubscribeScoped([&] { ++runs; });
      EXPECT_TRUE(inner.active());
      // The move empties inner, so the end of its scope unsubscribes nothing and the handler lives
      // as long as outer.
      outer = std::move(inner);
      EXPECT_FALSE(inner.active());
    }
    callback.Invoke();
    EXPECT_EQ(runs, 1);
  }
  callback.Invoke();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(callback.empty());
}

TEST(ScopedSubscription, OutlivingItsCallbackIsHarmless) {
  // Declared outside the block so that it is still there when the callback has been destroyed.
  ScopedSubscription subscription;
  {
    Callback<int> callback;
    subscription = callback.SubscribeScoped([](int) {});
  }
  EXPECT_FALSE(subscription.active());
  // With the callback gone there is nothing left to unsubscribe from, and the reset must do
  // nothing.
  subscription.Reset();
}

TEST(ScopedSubscription, ReleaseKeepsTheHandlerSubscribed) {
  Callback<> callback;
  int runs = 0;
  Callback<>::Id id = 0;
  {
    ScopedSubscription subscription = callback.SubscribeScoped([&] { ++runs; });
    // Release hands over the id and gives up the duty to unsubscribe, so the handler outlives the
    // block and must be removed by that id.
    id = subscription.Release();
  }
  callback.Invoke();
  EXPECT_EQ(runs, 1);
  callback.Unsubscribe(id);
  EXPECT_TRUE(callback.empty());
}

}  // namespace
}  // namespace engine
