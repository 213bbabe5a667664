#include <gtest/gtest.h>

#include <vector>

#include "tests/support/SceneFixture.h"

namespace {

class Marker : public engine::Behaviour {};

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

}  // namespace
