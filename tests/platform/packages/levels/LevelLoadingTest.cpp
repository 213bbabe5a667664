/*
 * Runs whole level loads frame by frame and checks their order, their progress stages and what
 * remains afterwards. A load opens a loading screen, runs the started hook, loads the scene, lets
 * the scene's initializers work and fades the screen out. Screens, initializers and hooks all
 * write to one journal, so a single comparison covers the sequence. Refused, replaced and
 * screen-skipping loads are checked as variations.
 */
#include "platform/packages/levels/LevelLoading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/packages/levels/LevelLoader.h"
#include "platform/packages/levels/LoadingScreen.h"
#include "platform/packages/levels/SceneInitializer.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/SceneFixture.h"

namespace engine {
namespace {

// Kept outside the fixture so that screens, components and hooks can reach it without being handed
// a reference. It outlives each test, so the fixture has to clear it.
std::vector<std::string> journal;

struct TimedScreen : LoadingScreen {
  Routine FadeIn() override {
    journal.push_back("fade in");
    // The entries before and after the wait show whether the load really waits for the fade to end
    // before going on.
    co_await WaitForSeconds{0.5f};
    journal.push_back("faded in");
  }
  Routine FadeOut() override {
    journal.push_back("fade out");
    co_await WaitForSeconds{0.5f};
    journal.push_back("faded out");
  }
};

struct Initializer : Behaviour, SceneInitializer {
  std::string label;
  // Scene builders set the label after AddComponent, so "first built" appears only if Awake runs
  // later than that.
  void Awake() override { journal.push_back(label + " built"); }
  Routine InitializeBeforeLoadingEnds(LoadingProgress& progress, LoadingSettings&, LevelDescription& level) override {
    // Records whether the service already names this level as current while its initializers run.
    journal.push_back(label + " init " + level.name + " at " +
                      (world().service<LevelLoading>().currentLevel().get() == &level ? "current" : "stale"));
    EXPECT_EQ(progress.stage(), LoadingStage::Initialising);
    co_await NextFrame{};
    journal.push_back(label + " ready");
  }
  GameObject* GetGameObject() override { return &gameObject(); }
};

class LevelLoadingTest : public testing_support::SceneFixture {
 protected:
  LevelLoadingTest() {
    journal.clear();
    auto& scenes = world().service<SceneManager>();
    scenes.Register("menu", [](World& w) {
      auto* survivor = w.CreateGameObject("survivor")->AddComponent<Initializer>();
      survivor->label = "survivor";
      // The survivor carries an initializer into the next scene. It must not appear in the journal
      // of a load, because only initializers of the newly loaded scene are to run.
      w.DontDestroyOnLoad(&survivor->gameObject());
    });
    scenes.Register("arena", [](World& w) {
      w.CreateGameObject("first")->AddComponent<Initializer>()->label = "first";
      w.CreateGameObject("second")->AddComponent<Initializer>()->label = "second";
    });
    scenes.LoadNow("menu");
    level_->name = "Level 1";
    level_->sceneName = "arena";
    screen_ = MakePrefab("screen", [](GameObject& root) { root.AddComponent<TimedScreen>(); });
    // Drops what building the menu scene wrote, so each test starts with an empty journal.
    journal.clear();
  }
  LevelLoading& loading() { return world().service<LevelLoading>(); }
  void StepUntilDone(const LoadingProgress& progress, int maxFrames = 600) {
    // The limit keeps a stuck load from hanging the test. Reaching it is not reported here, so
    // callers check the progress or the journal afterwards.
    for (int i = 0; i < maxFrames && !progress.isDone(); ++i) Step();
  }

  std::shared_ptr<LevelDescription> level_ = std::make_shared<LevelDescription>();
  PrefabRef screen_;
};

TEST_F(LevelLoadingTest, ALoadGoesThroughItsStepsInOrder) {
  LoadingSettings settings;
  settings.loadingScreen = screen_;
  // A coroutine keeps its parameters but not its lambda's captures across a co_await, so this hook
  // captures nothing.
  settings.onLoadingStarted = [](LoadingSettings&, LoadingProgress& p, LevelDescription& l) -> Routine {
    journal.push_back("hook " + l.name);
    EXPECT_EQ(p.stage(), LoadingStage::LoadingStarted);
    co_await NextFrame{};
    journal.push_back("hook done");
  };
  std::vector<std::string> moments;
  loading().loadingFinished.Subscribe([&](const LevelDescription& l) { moments.push_back("finished " + l.name); });
  auto progress = loading().Load(level_, settings);
  // Load returns before any frame has run, with the first stage already set.
  EXPECT_EQ(progress->stage(), LoadingStage::OpeningScreen);
  EXPECT_TRUE(loading().loading());
  StepUntilDone(*progress);

  EXPECT_TRUE(progress->succeeded());
  // The second initializer starts only after the first is ready, and the fade out waits for both.
  EXPECT_EQ(journal, (std::vector<std::string>{"fade in", "faded in", "hook Level 1", "hook done", "first built",
                                               "second built", "first init Level 1 at current", "first ready",
                                               "second init Level 1 at current", "second ready", "fade out",
                                               "faded out"}));
  EXPECT_EQ(moments, (std::vector<std::string>{"finished Level 1"}));
  EXPECT_EQ(loading().currentLevel(), level_);
  EXPECT_EQ(world().service<SceneManager>().activeSceneName(), "arena");
  // The screen object is gone one frame after the load reports that it is done.
  Step();
  EXPECT_EQ(world().FindObjectOfType<TimedScreen>(), nullptr) << "the screen goes when it has faded out";
  EXPECT_NE(world().FindObjectOfType<LevelLoader>(), nullptr) << "the loader stays";
  EXPECT_FALSE(loading().loading());
}

TEST_F(LevelLoadingTest, TheDefaultScreenCoversLoadsThatNameNone) {
  loading().SetDefaultLoadingScreen(screen_);
  auto progress = loading().Load(level_);
  StepUntilDone(*progress);
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal.front(), "fade in");
  EXPECT_EQ(journal.back(), "faded out");
}

TEST_F(LevelLoadingTest, AFadeInCanBeSkipped) {
  auto skipping = MakePrefab("skip", [](GameObject& root) { root.AddComponent<TimedScreen>()->skipFadeIn = true; });
  LoadingSettings settings;
  settings.loadingScreen = skipping;
  // The temporary pointer returned by Load lives until the whole statement ends, so the progress
  // stays valid through all the steps.
  StepUntilDone(*loading().Load(level_, settings));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "fade in"), 0);
  EXPECT_EQ(journal.back(), "faded out");
}

TEST_F(LevelLoadingTest, RefusedLoadsAreLoggedAndChangeNothing) {
  auto nowhere = std::make_shared<LevelDescription>();
  nowhere->name = "Nowhere";
  nowhere->sceneName = "missing";
  LogCapture log;
  // Even a refused load returns a progress object, so callers can read its stage without a null
  // check.
  EXPECT_EQ(loading().Load(nullptr)->stage(), LoadingStage::Refused);
  EXPECT_EQ(loading().Load(nowhere)->stage(), LoadingStage::Refused);
  EXPECT_TRUE(log.Contains("'missing', which is not registered"));

  auto first = loading().Load(level_);
  auto second = loading().Load(level_);
  EXPECT_EQ(second->stage(), LoadingStage::Refused);
  EXPECT_TRUE(log.Contains("while 'Level 1' is loading"));
  // One error for each refusal: the null level, the unregistered scene and the load made during
  // another.
  EXPECT_EQ(log.errors(), 3);
  StepUntilDone(*first);
  EXPECT_TRUE(first->succeeded());
  EXPECT_EQ(world().service<SceneManager>().activeSceneName(), "arena");
}

// Asks for another scene late in the frame in which the load asks for its own.
struct Interloper : Component {
  std::shared_ptr<LoadingProgress> watched;
  bool done = false;
  void LateUpdate() override {
    // Reads watched unchecked, so it must be set before the first frame. The done flag limits this
    // to one request.
    if (done || watched->stage() != LoadingStage::LoadingScene) return;
    done = true;
    world().service<SceneManager>().LoadScene("menu");
  }
};

TEST_F(LevelLoadingTest, ALoadReplacedByAnotherSceneLoadFailsAndClosesItsScreen) {
  LoadingSettings settings;
  settings.loadingScreen = screen_;
  auto progress = loading().Load(level_, settings);
  GameObject* interloper = Make("interloper");
  // Keeps the component alive across scene changes, so it does not depend on the scene being
  // replaced.
  world().DontDestroyOnLoad(interloper);
  interloper->AddComponent<Interloper>()->watched = progress;
  LogCapture log;
  StepUntilDone(*progress);
  // The load must notice that the scene that came up is not its own. It still closes its screen
  // before it reports done, and no level becomes current.
  EXPECT_EQ(progress->stage(), LoadingStage::Failed);
  EXPECT_TRUE(log.Contains("replaced by another")) << log.text();
  EXPECT_EQ(journal.back(), "faded out");
  EXPECT_EQ(loading().currentLevel(), nullptr);
  EXPECT_EQ(world().service<SceneManager>().activeSceneName(), "menu");
}

}  // namespace
}  // namespace engine
