#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/SceneFixture.h"

namespace {

using engine::GameObject;

using Journal = std::vector<std::string>;

class Noted : public engine::Behaviour {
 public:
  explicit Noted(Journal& journal) : journal_(journal) {}
  void OnEnable() override { journal_.push_back(name()); }

 private:
  Journal& journal_;
};

// Switches another tree on from inside an activation walk, and grows its own object.
class Switcher : public engine::Behaviour {
 public:
  Switcher(Journal& journal, GameObject* other) : journal_(journal), other_(other) {}
  void OnEnable() override {
    journal_.push_back(name() + "/switcher");
    other_->SetActive(true);
    gameObject().AddComponent<Noted>(journal_);
  }

 private:
  Journal& journal_;
  GameObject* other_;
};

using Activation = testing_support::SceneFixture;

// The activation walk keeps its snapshots on the world's scratch stacks; a
// nested walk must leave the outer one's entries intact.
TEST_F(Activation, AWalkStartedInsideAnotherLeavesTheOuterWalkWhole) {
  Journal enabled;
  GameObject* root = Make("root");
  GameObject* a = Make("a", &root->transform());
  GameObject* b = Make("b", &root->transform());
  GameObject* other = Make("other");
  GameObject* o1 = Make("o1", &other->transform());
  GameObject* o2 = Make("o2", &other->transform());
  root->SetActive(false);
  other->SetActive(false);
  a->AddComponent<Switcher>(enabled, other);
  a->AddComponent<Noted>(enabled);
  b->AddComponent<Noted>(enabled);
  o1->AddComponent<Noted>(enabled);
  o2->AddComponent<Noted>(enabled);

  root->SetActive(true);
  // The component added during the walk is enabled when added, and not walked again.
  EXPECT_EQ(enabled, (Journal{"a/switcher", "o1", "o2", "a", "a", "b"}));
  EXPECT_TRUE(o2->activeInHierarchy());
  world().Destroy(root);  // before the journal goes
  world().Destroy(other);
  Step();
}

}  // namespace
