/*
 * Checks the observable value holders: when IntData notifies and with what value, how its addition
 * saturates, and how TransformData and Vector3Data read back what was set.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/packages/databank/IntData.h"
#include "platform/packages/databank/TransformData.h"
#include "platform/packages/databank/Vector3Data.h"
#include "tests/support/SceneFixture.h"

namespace engine {
namespace {

TEST(IntData, EverySetAndAddNotifiesWithTheNewValue) {
  IntData data;
  std::vector<int> seen;
  data.changed.Subscribe([&](const int& v) { seen.push_back(v); });
  data.SetValue(5);
  data.SetValue(5);  // a set that keeps the value still tells
  data.Add(-7);
  EXPECT_EQ(data.value(), -2);
  EXPECT_EQ(seen, (std::vector<int>{5, 5, -2}));
}

// The limits are tested from both sides: INT_MAX - 5 plus 250 stops at INT_MAX, while INT_MAX plus
// -1 must still move down by one.
TEST(IntData, AddStopsAtTheLargestAndSmallestIntInsteadOfWrapping) {
  const struct {
    int start, amount, expected;
  } cases[] = {
      {INT_MAX, 1, INT_MAX},          {INT_MAX - 5, 250, INT_MAX}, {INT_MAX, -1, INT_MAX - 1},
      {INT_MIN, -1, INT_MIN},         {INT_MIN + 1, INT_MIN, INT_MIN}, {-5, 10, 5},
  };
  for (const auto& c : cases) {
    IntData data;
    data.SetValue(c.start);
    data.Add(c.amount);
    EXPECT_EQ(data.value(), c.expected) << c.start << " + " << c.amount;
  }
}

TEST(IntData, AnObserverThatSetsAgainDoesNotChangeWhatLaterObserversAreTold) {
  IntData data;
  std::vector<int> later;
  // The check for 1 ends the recursion, since the nested raise carries 2.
  data.changed.Subscribe([&](const int& v) {
    if (v == 1) data.SetValue(2);
  });
  data.changed.Subscribe([&](const int& v) { later.push_back(v); });
  data.SetValue(1);
  EXPECT_EQ(data.value(), 2);
  // Each raise must carry its own copy of the value; a reference to the stored one would give 2
  // twice. The last value told is therefore 1 while value() is 2, so an observer that needs the
  // current value has to read it.
  EXPECT_EQ(later, (std::vector<int>{2, 1}));  // the nested raise first, then this one's own value
}

TEST(IntData, AScopedObserverStopsWhenItGoes) {
  IntData data;
  int calls = 0;
  {
    ScopedSubscription s = data.changed.SubscribeScoped([&](const int&) { ++calls; });
    data.SetValue(1);
  }
  data.SetValue(2);
  EXPECT_EQ(calls, 1);
}

class TransformDataTest : public testing_support::SceneFixture {};

TEST_F(TransformDataTest, ReadsNullOnceTheObjectIsDestroyed) {
  TransformData data;
  GameObject* player = Make("player");
  data.SetValue(&player->transform());
  EXPECT_EQ(data.transform(), &player->transform());
  world().Destroy(player);
  // The null is checked only after a frame has run, and player must not be dereferenced from here
  // on.
  Step();
  EXPECT_EQ(data.transform(), nullptr);
}

TEST(Vector3Data, HoldsWhatWasSet) {
  Vector3Data data;
  data.SetValue({1, 2, 3});
  EXPECT_EQ(data.value(), (Vector3{1, 2, 3}));
}

}  // namespace
}  // namespace engine
