/*
 * Steps a world through whole frames and checks when hooks fire, when a destroyed thing is really
 * gone, and what lookups, parenting and scene loads give in between. Probes append label and hook
 * name to a shared list, which a test compares with the exact sequence it expects and clears
 * between stages. Hooks of creation and activation are checked straight after the call that causes
 * them, since they run inside it. Destruction is checked on both sides of the next Step, because
 * Destroy only requests it and the frame's end carries it out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Component;
using engine::GameObject;

// Records every hook it receives, tagged with its own label.
class Probe : public engine::Behaviour {
 public:
  // The log is shared: the world outlives the test body and tears objects down later.
  Probe(std::shared_ptr<std::vector<std::string>> log, std::string label) : log_(std::move(log)), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { log_->push_back(label_ + "." + hook); }
  std::shared_ptr<std::vector<std::string>> log_;
  std::string label_;
};

class Thrower : public engine::Behaviour {
 public:
  // Throws on each update, so the errors logged must equal the frames stepped.
  void Update() override { throw std::runtime_error("designer left a field empty"); }
};

class Counter : public engine::Behaviour {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};

class Sees : public engine::Behaviour {
 public:
  // Both lookups happen once, inside Awake, so the flags show what existed when the hook ran and
  // not what was added later.
  void Awake() override { sibling = GetComponent<Counter>() != nullptr; child = GetComponentInChildren<Counter>() != nullptr; }
  bool sibling = false;
  bool child = false;
};

using Lifecycle = testing_support::SceneFixture;

TEST_F(Lifecycle, HooksRunInTheFrameOrder) {
  auto shared = std::make_shared<std::vector<std::string>>();
  auto& log = *shared;
  GameObject* go = Make("probe");
  go->AddComponent<Probe>(shared, "p");
  // Creation hooks run inside the creating call.
  EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  log.clear();

  world().time().SetFixedDeltaTime(1.f / 60.f);  // exactly one fixed step a frame
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
  log.clear();

  go->SetActive(false);
  go->SetActive(true);
  // The list gains nothing from this call. The Step that follows adds OnDisable and OnDestroy, but
  // no update hooks for the doomed object.
  world().Destroy(go);
  EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));
  Step();
  // Destroyed at the end of the frame, after this frame's hooks.
  EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable", "p.OnEnable", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(Lifecycle, TemplateHooksRunAfterTheWholeTreeIsBuilt) {
  auto prefab = engine::MakePrefab("zombie", [](GameObject& root) {
    // Sees goes on before the child and its Counter exist, so its child flag can only be true if
    // Awake waited for the Counter to be in place.
    Sees* sees = root.AddComponent<Sees>();
    (void)sees;
    GameObject* child = root.world().CreateGameObject("chest", &root.transform());
    child->AddComponent<Counter>();
  });
  GameObject* made = engine::Instantiate(world(), *prefab);
  EXPECT_TRUE(made->GetComponent<Sees>()->child);
}

TEST_F(Lifecycle, InactiveObjectsWaitForActivationAndSkipUpdates) {
  auto shared = std::make_shared<std::vector<std::string>>();
  auto& log = *shared;
  GameObject* parent = Make("parent");
  // Switched off before the child gets its component: the child itself is never deactivated, yet
  // its hooks must wait for the parent.
  parent->SetActive(false);
  GameObject* child = Make("child", &parent->transform());
  child->AddComponent<Probe>(shared, "c");
  Step();
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(Lifecycle, DestroyedReferencesReadEmptyAfterTheFrame) {
  GameObject* go = Make("bill");
  Counter* counter = go->AddComponent<Counter>();
  GameObject* child = Make("child", &go->transform());
  engine::Ref<GameObject> ref(go), childRef(child);
  engine::Ref<Counter> counterRef(counter);
  // Only the parent is named here, but its child and its component must go with it.
  world().Destroy(go);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(counterRef);
  // A new object in the same slot does not revive the old reference.
  Make("another");
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
  GameObject* go = Make("weapon");
  Counter* counter = go->AddComponent<Counter>();
  engine::Ref<Counter> ref(counter);
  // Destroying the component, not its owner, leaves the object to be found by name after the
  // frame.
  world().Destroy(counter);
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Counter>(), nullptr);
  EXPECT_EQ(world().Find("weapon"), go);
}

TEST_F(Lifecycle, FindGivesTheOldestActiveObjectOfAName) {
  GameObject* first = Make("door");
  GameObject* second = Make("door");
  GameObject* other = Make("window");
  EXPECT_EQ(world().Find("door"), first);
  first->SetActive(false);
  EXPECT_EQ(world().Find("door"), second) << "an inactive one is passed over";
  first->SetActive(true);
  // After these two renames "door" belongs to first and other, and "gate" to second.
  other->SetName("door");
  second->SetName("gate");
  EXPECT_EQ(world().Find("window"), nullptr) << "a renamed object goes by its new name only";
  EXPECT_EQ(world().Find("gate"), second);
  first->SetActive(false);
  EXPECT_EQ(world().Find("door"), other);
  // First is still inactive here, and second was created before other, so second wins: age counts
  // from creation, not from the moment the name was given.
  second->SetName("door");
  EXPECT_EQ(world().Find("door"), second) << "renamed back, it is older than the third";
  world().Destroy(second);
  EXPECT_EQ(world().Find("door"), other) << "one being destroyed is gone at once";
  Step();
  world().Destroy(other);
  Step();
  EXPECT_EQ(world().Find("door"), nullptr);
  // First is active again before the newest door is made, so it wins until it is destroyed and the
  // name falls to the newest.
  first->SetActive(true);
  GameObject* newest = Make("door");
  EXPECT_EQ(world().Find("door"), first);
  world().Destroy(first);
  Step();
  EXPECT_EQ(world().Find("door"), newest);
}

TEST_F(Lifecycle, AThrowingHookIsLoggedAndTheFrameGoesOn) {
  engine::LogCapture capture;
  Make("broken")->AddComponent<Thrower>();
  Counter* after = Make("after")->AddComponent<Counter>();
  // One throw a frame over three frames gives three errors; a behaviour dropped after its first
  // fault would give one. The counter made after it must still get its three updates.
  Step(3);
  EXPECT_EQ(after->updates, 3);
  EXPECT_EQ(capture.errors(), 3);
  EXPECT_TRUE(capture.Contains("broken"));
  EXPECT_TRUE(capture.Contains("Thrower"));
  EXPECT_TRUE(capture.Contains("designer left a field empty"));
}

TEST_F(Lifecycle, ComponentsAddedDuringAFrameStartNextFrame) {
  class Spawner : public engine::Behaviour {
   public:
    void Update() override {
      // Adds the counter once, so the second frame updates the same one instead of replacing it.
      if (!made) made = gameObject().AddComponent<Counter>();
    }
    Counter* made = nullptr;
  };
  Spawner* spawner = Make("spawner")->AddComponent<Spawner>();
  Step();
  ASSERT_NE(spawner->made, nullptr);
  // The counter was born inside this frame's update phase and must miss it; the next frame brings
  // it to 1.
  EXPECT_EQ(spawner->made->updates, 0);
  Step();
  EXPECT_EQ(spawner->made->updates, 1);
}

TEST_F(Lifecycle, SetParentKeepsWorldPlacementOrLocal) {
  GameObject* parent = Make("parent");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = Make("child");
  child->transform().SetPosition({10, 0, 5});
  // Keeping the world pose means new local values: under a parent turned by 90 degrees and scaled
  // by 2, the child's local scale becomes 0.5 and its local position (-2.5, 0, 0).
  child->transform().SetParent(&parent->transform(), true);
  EXPECT_EQ(child->transform().position(), (engine::Vector3{10, 0, 5}));
  EXPECT_EQ(child->transform().lossyScale(), (engine::Vector3{1, 1, 1}));
  child->transform().SetParent(nullptr, true);
  EXPECT_EQ(child->transform().position(), (engine::Vector3{10, 0, 5}));

  GameObject* local = Make("local");
  local->transform().SetLocalPosition({0, 0, 1});
  // With false the local values stay and the world pose changes: (0, 0, 1) doubles to (0, 0, 2),
  // turns to (2, 0, 0) and lands at x 12.
  local->transform().SetParent(&parent->transform(), false);
  // A positive turn about y takes +z towards +x; the parent's scale of 2 applies.
  EXPECT_EQ(local->transform().position(), (engine::Vector3{12, 0, 0}));
}

TEST_F(Lifecycle, SceneLoadKeepsSurvivors) {
  auto& scenes = world().service<engine::SceneManager>();
  int built = 0;
  scenes.Register("arena", [&](engine::World& w) {
    ++built;
    w.CreateGameObject("ground");
  });
  scenes.LoadNow("arena");
  GameObject* keeper = Make("ads");
  world().DontDestroyOnLoad(keeper);
  GameObject* ground = world().Find("ground");
  // The name "ground" is found before and after the reload, so only this reference can tell the
  // old object from the rebuilt one.
  engine::Ref<GameObject> groundRef(ground);
  // Loads the scene that is already active: it must be built a second time, with the old ground
  // gone and the kept object untouched.
  scenes.LoadScene("arena");
  Step();
  EXPECT_EQ(built, 2);
  EXPECT_FALSE(groundRef);
  EXPECT_NE(world().Find("ground"), nullptr);
  EXPECT_EQ(world().Find("ads"), keeper);
  EXPECT_EQ(scenes.activeSceneName(), "arena");
}

}  // namespace
