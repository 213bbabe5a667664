/*
 * Checks how a world finds its single Manager: Instance returns one that is already placed, makes
 * one when there is none, and moves on to another when the first is destroyed. Each test places
 * managers or leaves them out, then compares the returned pointers and the number of objects.
 */
#include <gtest/gtest.h>

#include "platform/packages/singleton/Singleton.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::GameObject;

// The class passes itself as the template argument, so Instance returns a Manager pointer. A test
// also expects the class name as the object's name, so renaming it breaks that test.
class Manager : public engine::Singleton<Manager> {
 public:
  int value = 0;
};

using SingletonTest = testing_support::SceneFixture;

TEST_F(SingletonTest, FindsTheOneInTheSceneAndMakesNoOther) {
  Manager* placed = Make("managers")->AddComponent<Manager>();
  // Counted after placing, so an object made by the lookup would show up as a difference.
  const std::size_t objects = world().objectCount();
  EXPECT_EQ(Manager::Instance(world()), placed);
  EXPECT_EQ(world().objectCount(), objects);
}

TEST_F(SingletonTest, MakesOneNamedAfterItsTypeWhenNoneExists) {
  Manager* made = Manager::Instance(world());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "Manager");
  EXPECT_EQ(Manager::Instance(world()), made);
  EXPECT_EQ(world().FindObjectsOfType<Manager>().size(), 1u);
}

TEST_F(SingletonTest, ASecondInstanceStaysButDoesNotReplaceTheRegisteredOne) {
  Manager* first = Make("first")->AddComponent<Manager>();
  Manager* second = Make("second")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(world()), first);
  world().Destroy(&first->gameObject());
  EXPECT_EQ(Manager::Instance(world()), second);  // a destroyed one is passed over at once
  Step();
  EXPECT_EQ(Manager::Instance(world()), second);
  EXPECT_FALSE(second->destroying());
}

TEST_F(SingletonTest, OneInstancePerWorld) {
  engine::World other(engine::WorldSettings{dataDir() / "other", {}, 1});
  Manager* here = Manager::Instance(world());
  Manager* there = Manager::Instance(other);
  EXPECT_NE(here, there);
  EXPECT_EQ(&there->gameObject().world(), &other);
  EXPECT_EQ(Manager::Instance(other), there);
}

TEST_F(SingletonTest, InsideAConstructionItFindsThePlacedOneBeforeAnyAwake) {
  Manager* placed = nullptr;
  {
    engine::World::ConstructionScope scope(world());  // a scene recipe: no Awake has run yet
    placed = Make("managers")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(world()), placed);
  }
  EXPECT_EQ(Manager::Instance(world()), placed);
  EXPECT_EQ(world().FindObjectsOfType<Manager>().size(), 1u);
}

}  // namespace
