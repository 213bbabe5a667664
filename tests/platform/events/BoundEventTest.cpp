#include "platform/events/BoundEvent.h"

#include <gtest/gtest.h>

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

TEST(BoundEvent, EmptyOrClearedRaiseDoesNothing) {
  BoundEvent<> event;
  event.Invoke();
  event.AddListener(nullptr);
  EXPECT_EQ(event.listenerCount(), 0u);
  event.AddListener([] { FAIL(); });
  event.RemoveAllListeners();
  event.Invoke();
}

}  // namespace
}  // namespace engine
