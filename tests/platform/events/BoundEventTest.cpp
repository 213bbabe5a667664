/*
 * Checks the order in which an event calls its listeners and when changes to its list take effect.
 * Outside a raise a change counts at once; during one it waits until the outermost raise has
 * ended, whether normally or by an exception.
 */
#include "platform/events/BoundEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace engine {
namespace {

TEST(BoundEvent, RaisesListenersInTheOrderTheyWereAdded) {
  BoundEvent<int> event;
  std::vector<int> seen;
  event.AddListener([&](int v) { seen.push_back(v * 10 + 1); });
  event.AddListener([&](int v) { seen.push_back(v * 10 + 2); });
  event.Invoke(3);
  EXPECT_EQ(seen, (std::vector<int>{31, 32}));
  EXPECT_EQ(event.listenerCount(), 2u);
}

TEST(BoundEvent, ChangesDuringARaiseTakeEffectAtTheNext) {
  BoundEvent<> event;
  int first = 0;
  int added = 0;
  event.AddListener([&] {
    ++first;
    // Both original listeners still run in this raise, so first reaches 2. Afterwards the list
    // holds just the one added on the next line.
    event.RemoveAllListeners();
    event.AddListener([&] { ++added; });
  });
  event.AddListener([&] { ++first; });
  event.Invoke();
  EXPECT_EQ(first, 2);
  EXPECT_EQ(added, 0);
  event.Invoke();
  EXPECT_EQ(added, 1);
  EXPECT_EQ(event.listenerCount(), 1u);
}

// Changes wait for the outermost raise, and a listener that throws still ends its raise.
TEST(BoundEvent, ANestedRaiseAndAThrowingListenerLeaveTheChangesForTheNextRaise) {
  BoundEvent<int> event;
  std::vector<int> seen;
  event.AddListener([&](int depth) {
    seen.push_back(depth);
    if (depth == 0) {
      event.AddListener([&](int d) { seen.push_back(100 + d); });
      event.Invoke(1);  // the one just added is not heard yet
      // The count already includes the waiting listener, although the inner raise did not call it.
      EXPECT_EQ(event.listenerCount(), 2u);
    }
  });
  event.Invoke(0);
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  seen.clear();
  event.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{2, 102}));

  BoundEvent<> throwing;
  int later = 0;
  throwing.AddListener([&] {
    throwing.AddListener([&] { ++later; });
    throw std::runtime_error("a listener's fault");
  });
  EXPECT_THROW(throwing.Invoke(), std::runtime_error);
  // Takes away the thrower and the listener it added, so later can reach 1 only through the one
  // added next.
  throwing.RemoveAllListeners();
  throwing.AddListener([&] { ++later; });
  throwing.Invoke();
  EXPECT_EQ(later, 1) << "the raise ended: the list changes at once again";
}

TEST(BoundEvent, EmptyOrClearedRaiseDoesNothing) {
  BoundEvent<> event;
  event.Invoke();
  // A null listener is ignored and not counted.
  event.AddListener(nullptr);
  EXPECT_EQ(event.listenerCount(), 0u);
  event.AddListener([] { FAIL(); });
  event.RemoveAllListeners();
  event.Invoke();
}

}  // namespace
}  // namespace engine
