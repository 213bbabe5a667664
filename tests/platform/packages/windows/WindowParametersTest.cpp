/*
 * Checks the keyed bag of mixed-type values that is handed to a window when it opens. Values go in
 * through Register, which may refuse them, and come out through TryGet, which copies, or Find,
 * which gives a pointer or null. A log capture shows which refusals and mismatches are reported as
 * well as returned.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "platform/packages/windows/WindowParameters.h"

namespace engine {
namespace {

TEST(WindowParametersTest, ATypedReadReportsPresenceAndGivesTheDefaultWhenAbsent) {
  WindowParameters p;
  EXPECT_TRUE(p.Register("CoinsReward", 100));
  int reward = -1;
  EXPECT_TRUE(p.TryGet("CoinsReward", reward));
  EXPECT_EQ(reward, 100);

  // An absent key does not leave the caller's variable alone: the 7 is overwritten with the type's
  // default, 0.
  int missing = 7;
  EXPECT_FALSE(p.TryGet("Other", missing));
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(p.Find<int>("Other"), nullptr);
}

TEST(WindowParametersTest, AReadOfAnotherTypeIsAbsentAndLogged) {
  LogCapture log;
  WindowParameters p;
  p.Register("SoundState", true);
  // A stored bool is not converted to int. The read fails as if the key were absent, yet the entry
  // itself stays in place.
  int asInt = 3;
  EXPECT_FALSE(p.TryGet("SoundState", asInt));
  EXPECT_TRUE(log.Contains("another type"));
  EXPECT_TRUE(p.Contains("SoundState"));
}

TEST(WindowParametersTest, TheDefaultValueCheckLeavesOutDefaultsAndLogsThem) {
  struct Case {
    const char* name;
    // Hides the value's type behind one signature so that all cases share the loop; the flag is
    // passed on as Register's last argument, the default-value check.
    std::function<bool(WindowParameters&, bool check)> add;
    bool isDefault;
  };
  const Case cases[] = {
      {"empty callback", [](WindowParameters& p, bool c) { return p.Register("k", std::function<void()>{}, false, c); }, true},
      {"callback", [](WindowParameters& p, bool c) { return p.Register("k", std::function<void()>([] {}), false, c); }, false},
      {"empty bool callback", [](WindowParameters& p, bool c) { return p.Register("k", std::function<void(bool)>{}, false, c); }, true},
      {"zero", [](WindowParameters& p, bool c) { return p.Register("k", 0, false, c); }, true},
      {"negative", [](WindowParameters& p, bool c) { return p.Register("k", -5, false, c); }, false},
      {"false", [](WindowParameters& p, bool c) { return p.Register("k", false, false, c); }, true},
      {"true", [](WindowParameters& p, bool c) { return p.Register("k", true, false, c); }, false},
      {"empty text", [](WindowParameters& p, bool c) { return p.Register("k", "", false, c); }, true},
      {"text", [](WindowParameters& p, bool c) { return p.Register("k", "hi", false, c); }, false},
  };
  for (const Case& c : cases) {
    for (bool check : {false, true}) {
      // Both are made anew for each combination, so "k" is never a duplicate and the error count
      // starts at zero.
      LogCapture log;
      WindowParameters p;
      const bool refused = check && c.isDefault;
      EXPECT_EQ(c.add(p, check), !refused) << c.name << (check ? " with" : " without") << " the check";
      EXPECT_EQ(p.Contains("k"), !refused) << c.name;
      EXPECT_EQ(log.errors(), refused ? 1 : 0) << c.name;
    }
  }
}

TEST(WindowParametersTest, AKeyKeepsItsFirstValueUnlessUpdated) {
  LogCapture log;
  WindowParameters p;
  p.Register("k", 1);
  EXPECT_FALSE(p.Register("k", 2));
  EXPECT_EQ(*p.Find<int>("k"), 1);
  EXPECT_EQ(log.errors(), 1);

  // The third argument allows replacement, even by another type: the int can no longer be found,
  // and the count stays 1 because the key is reused.
  EXPECT_TRUE(p.Register("k", std::string("two"), true));
  EXPECT_EQ(p.Find<int>("k"), nullptr);
  EXPECT_EQ(*p.Find<std::string>("k"), "two");
  EXPECT_EQ(p.count(), 1u);
}

TEST(WindowParametersTest, CallbacksReadBackAndRun) {
  WindowParameters p;
  int calls = 0;
  p.Register("cb", std::function<void(bool)>([&calls](bool on) { calls += on ? 10 : 1; }), false, true);
  std::function<void(bool)> cb;
  ASSERT_TRUE(p.TryGet("cb", cb));
  cb(true);
  cb(false);
  // One call with true adds 10 and one with false adds 1, so 11 shows that both ran with their own
  // argument.
  EXPECT_EQ(calls, 11);
}

}  // namespace
}  // namespace engine
