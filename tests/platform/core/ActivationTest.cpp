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

// Notes, as it is switched on, what a neighbour on its object says of itself.
class AsksNeighbour : public engine::Behaviour {
 public:
  void OnEnable() override { neighbourWasOn = neighbour && neighbour->isActiveAndEnabled(); }
  engine::Component* neighbour = nullptr;
  bool neighbourWasOn = false;
};

// isActiveAndEnabled is kept on the component: every way its object or the
// component itself is switched must reach it.
TEST_F(Activation, ActiveAndEnabledFollowsTheObjectItsParentsAndTheComponent) {
  GameObject* root = Make("Root");
  GameObject* part = Make("Part", &root->transform());
  auto* a = part->AddComponent<AsksNeighbour>();
  auto* b = part->AddComponent<AsksNeighbour>();
  a->neighbour = b;
  struct Case {
    const char* what;
    void (*change)(GameObject& root, GameObject& part, engine::Component& b);
    bool aOn, bOn;
  };
  const Case cases[] = {
      {"the root switched off", [](GameObject& r, GameObject&, engine::Component&) { r.SetActive(false); }, false, false},
      {"the root back on", [](GameObject& r, GameObject&, engine::Component&) { r.SetActive(true); }, true, true},
      {"the neighbour disabled", [](GameObject&, GameObject&, engine::Component& c) { c.SetEnabled(false); }, true, false},
      {"the part off", [](GameObject&, GameObject& p, engine::Component&) { p.SetActive(false); }, false, false},
      {"the neighbour enabled while the part is off",
       [](GameObject&, GameObject&, engine::Component& c) { c.SetEnabled(true); }, false, false},
      {"the part off its parent, then on",
       [](GameObject&, GameObject& p, engine::Component&) {
         p.transform().SetParent(nullptr);
         p.SetActive(true);
       },
       true, true},
      {"the part under the inactive root",
       [](GameObject& r, GameObject& p, engine::Component&) {
         r.SetActive(false);
         p.transform().SetParent(&r.transform());
       },
       false, false},
  };
  for (const Case& c : cases) {
    c.change(*root, *part, *b);
    EXPECT_EQ(a->isActiveAndEnabled(), c.aOn) << c.what;
    EXPECT_EQ(b->isActiveAndEnabled(), c.bOn) << c.what;
  }
  root->SetActive(true);
  EXPECT_TRUE(a->neighbourWasOn);  // the neighbour already read as on inside a's OnEnable
  auto* late = part->AddComponent<AsksNeighbour>();
  EXPECT_TRUE(late->isActiveAndEnabled());
  root->SetActive(false);
  EXPECT_FALSE(part->AddComponent<AsksNeighbour>()->isActiveAndEnabled());  // added under an inactive parent
}

}  // namespace
