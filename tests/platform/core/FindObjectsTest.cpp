#include <gtest/gtest.h>

#include <vector>

#include "tests/support/SceneFixture.h"

namespace {

class Marker : public engine::Behaviour {};
class Tag : public engine::Behaviour {};
class Leaf final : public Tag {};  // told by its exact type
class Branch : public Tag {};

using FindObjects = testing_support::SceneFixture;

// The form that fills the caller's list finds what the returning form finds,
// and drops what the list held before.
TEST_F(FindObjects, TheCallersListIsRefilledWithWhatTheReturningFormFinds) {
  Marker* shown = Make("shown")->AddComponent<Marker>();
  Marker* second = shown->gameObject().AddComponent<Marker>();
  engine::GameObject* hidden = Make("hidden");
  Marker* off = hidden->AddComponent<Marker>();
  hidden->SetActive(false);
  engine::GameObject* going = Make("going");
  going->AddComponent<Marker>();
  world().Destroy(going);

  for (const bool includeInactive : {false, true}) {
    std::vector<Marker*> list(3, off);  // what an earlier look left
    world().FindObjectsOfType(list, includeInactive);
    EXPECT_EQ(list, world().FindObjectsOfType<Marker>(includeInactive));
    const std::vector<Marker*> expected =
        includeInactive ? std::vector<Marker*>{shown, second, off} : std::vector<Marker*>{shown, second};
    EXPECT_EQ(list, expected) << "includeInactive " << includeInactive;
  }
}

// A final class is found by its exact type, a base by anything derived from it, and neither by a sibling.
TEST_F(FindObjects, FinalClassesAndTheirBasesAreFoundAsByACast) {
  engine::GameObject* a = Make("a");
  Branch* branch = a->AddComponent<Branch>();
  Leaf* leaf = a->AddComponent<Leaf>();
  engine::GameObject* b = Make("b");
  b->AddComponent<Marker>();
  Leaf* other = b->AddComponent<Leaf>();
  engine::GameObject* c = Make("c");
  c->AddComponent<Leaf>();
  world().Destroy(c->GetComponent<Leaf>());

  EXPECT_EQ(world().FindObjectsOfType<Leaf>(), (std::vector<Leaf*>{leaf, other}));
  EXPECT_EQ(world().FindObjectsOfType<Tag>(), (std::vector<Tag*>{branch, leaf, other}));
  EXPECT_EQ(a->GetComponent<Leaf>(), leaf);
  EXPECT_EQ(b->GetComponent<Tag>(), other);
  EXPECT_EQ(c->GetComponent<Leaf>(), nullptr);  // on its way out
  EXPECT_EQ(b->GetComponent<Branch>(), nullptr);
}

}  // namespace
