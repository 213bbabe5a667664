/*
 * Checks how LevelCollection finds a level and steps to the next one, using a list in which one
 * level appears twice.
 */
#include "platform/packages/levels/LevelCollection.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"

namespace engine {
namespace {

std::shared_ptr<LevelDescription> Level(const char* name) {
  auto level = std::make_shared<LevelDescription>();
  level->name = name;
  level->sceneName = name;
  return level;
}

class LevelCollectionTest : public ::testing::Test {
 protected:
  // With a at indices 0 and 2, a search that returned the last match would be noticed.
  LevelCollectionTest() { collection_.levels = {a_, b_, a_, c_}; }
  std::shared_ptr<LevelDescription> a_ = Level("a"), b_ = Level("b"), c_ = Level("c"), stranger_ = Level("x");
  LevelCollection collection_;
};

TEST_F(LevelCollectionTest, IndexOfIsTheFirstMatch) {
  EXPECT_EQ(collection_.IndexOf(a_.get()), 0);
  EXPECT_EQ(collection_.IndexOf(c_.get()), 3);
  EXPECT_TRUE(collection_.Contains(b_.get()));
}

TEST_F(LevelCollectionTest, AnAbsentLevelIsMinusOneAndReported) {
  LogCapture log;
  EXPECT_EQ(collection_.IndexOf(stranger_.get()), -1);
  EXPECT_EQ(collection_.IndexOf(nullptr), -1);
  EXPECT_TRUE(log.Contains("'x' is not in the collection"));
  // The -1 of a missing level must not be used as an index, since -1 + 1 = 0 would lead to the
  // first level.
  EXPECT_EQ(collection_.NextLevel(stranger_.get(), true), nullptr);
  EXPECT_FALSE(collection_.Contains(nullptr));
}

TEST_F(LevelCollectionTest, NextLevelWrapsAfterTheLastOnlyWhenAsked) {
  EXPECT_EQ(collection_.NextLevel(b_.get(), true), a_);
  // The position is looked up from the level itself, so a counts as index 0 and leads to b, never
  // to c.
  EXPECT_EQ(collection_.NextLevel(a_.get(), true), b_) << "from the first match";
  EXPECT_EQ(collection_.NextLevel(c_.get(), true), a_);
  EXPECT_EQ(collection_.NextLevel(c_.get(), false), nullptr);
  LevelCollection one;
  one.levels = {a_};
  EXPECT_EQ(one.NextLevel(a_.get(), true), a_);
}

}  // namespace
}  // namespace engine
