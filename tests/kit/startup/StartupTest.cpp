/*
 * Runs the start-up pieces in a simulated world: a Loader that applies a target frame rate and
 * reloads scenes, an overlay that removes itself, and the analytics, monetization and SDK calls.
 * The scene tests register builder functions, load a scene and step frames, then read the result
 * from the app or the scene manager. The others call static functions and look at the save
 * container or the log. That container is static and outlives each test, so the fixture puts a
 * default one in place before and after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/save/SaveManager.h"
#include "kit/settings/BuildSettings.h"
#include "kit/startup/AnalyticsManager.h"
#include "kit/startup/Loader.h"
#include "kit/startup/LoaderCanvas.h"
#include "kit/startup/Manager.h"
#include "kit/startup/MonetizationManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/support/SceneFixture.h"

namespace ZIDIV {
namespace {

using Analytics::AnalyticsManager;
using Analytics::ProgressionStatus;

class StartupTest : public testing_support::SceneFixture {
 protected:
  StartupTest() { SaveManager::saveContainer = SaveContainer{}; }
  ~StartupTest() override { SaveManager::saveContainer = SaveContainer{}; }

  Loader* MakeLoader(engine::World& w, const std::string& name, int targetFPS) {
    auto settings = std::make_shared<BuildSettings>();
    settings->targetFPS = targetFPS;
    auto* loader = w.CreateGameObject(name)->AddComponent<Loader>();
    // Set only after AddComponent has returned, so the loader can read its settings no earlier
    // than Start.
    loader->buildSettings = settings;
    return loader;
  }
};

TEST_F(StartupTest, EachLoaderSetsTheTargetFrameRateOnceFromItsBuildSettings) {
  auto& scenes = world().service<engine::SceneManager>();
  Loader* first = nullptr;
  scenes.Register("Boot", [&](engine::World& w) { first = MakeLoader(w, "Loader", 60); });
  // The different name matters: a later search for "Loader" can then only find the one from the
  // first scene.
  scenes.Register("Level", [&](engine::World& w) { MakeLoader(w, "Loader 2", 30); });
  scenes.LoadNow("Boot");
  Step();
  EXPECT_EQ(world().app().targetFrameRate(), 60);
  EXPECT_TRUE(first->isGameLoaded);
  // 90 is in neither loader's settings, so a second run of the work in Start would show by putting
  // the rate back to 60.
  world().app().SetTargetFrameRate(90);
  first->Start();  // a second call does nothing
  EXPECT_EQ(world().app().targetFrameRate(), 90);

  scenes.LoadScene("Level");
  // Room for the requested load and for the new loader's own start.
  Step(2);
  EXPECT_EQ(world().app().targetFrameRate(), 30);
  EXPECT_NE(world().Find("Loader"), nullptr);  // survived the load
}

TEST_F(StartupTest, ReloadSceneLoadsTheActiveSceneAgain) {
  auto& scenes = world().service<engine::SceneManager>();
  int builds = 0;
  Loader* loader = nullptr;
  scenes.Register("Level", [&](engine::World& w) {
    ++builds;
    // The builder runs again on the reload while the pointer is already set, so one loader is made
    // however often the scene is built.
    if (!loader) loader = MakeLoader(w, "Loader", 60);
  });
  scenes.LoadNow("Level");
  loader->ReloadScene();
  Step();
  // One build comes from LoadNow and one from ReloadScene.
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(scenes.activeSceneName(), "Level");
}

TEST_F(StartupTest, TheOverlayHidesAtOnceSurvivesALoadAndGoesAfterATenthOfASecond) {
  auto& scenes = world().service<engine::SceneManager>();
  scenes.Register("Next", [](engine::World&) {});
  engine::GameObject* overlay = Make("LoaderCanvas");
  auto* group = overlay->AddComponent<engine::CanvasGroup>();
  overlay->AddComponent<LoaderCanvas>()->canvasGroup = group;
  Step();
  EXPECT_EQ(group->alpha(), 0.f);
  scenes.LoadScene("Next");
  Step();
  EXPECT_NE(world().Find("LoaderCanvas"), nullptr);
  // Two frames have passed already, so these 0.1 s carry the overlay's age past the limit and not
  // just onto it.
  StepSeconds(0.1f);
  EXPECT_EQ(world().Find("LoaderCanvas"), nullptr);
}

TEST_F(StartupTest, TheLevelTimeIsResetAtTheStartAndCompletionOfEarlyLevelsOnly) {
  struct Case {
    int level;
    ProgressionStatus status;
    bool reset;
  };
  // Level 30 is the last that resets and 31 the first that does not. At level 30 a Fail or an
  // Undefined still leaves the time alone.
  const Case cases[] = {
      {1, ProgressionStatus::Start, true},      {30, ProgressionStatus::Start, true},
      {30, ProgressionStatus::Complete, true},  {30, ProgressionStatus::Fail, false},
      {30, ProgressionStatus::Undefined, false}, {31, ProgressionStatus::Start, false},
      {31, ProgressionStatus::Complete, false},
  };
  for (const Case& c : cases) {
    Progression& progression = SaveManager::saveContainer.progression;
    progression.level = c.level;
    // 12.5 is exact in binary, so an untouched value can be compared with plain equality.
    progression.levelDuration = 12.5f;
    AnalyticsManager::LevelProgressionEvent(c.status);
    EXPECT_EQ(progression.levelDuration, c.reset ? 0.f : 12.5f)
        << "level " << c.level << ", status " << static_cast<int>(c.status);
  }
}

TEST_F(StartupTest, TheSdkCallsDoNothingAndSayNothing) {
  engine::LogCapture log;
  Monetization::MonetizationManager::Initialize();
  Monetization::MonetizationManager::ShowInterstitialAd();
  Monetization::MonetizationManager::ShowRewardedAd();
  Monetization::MonetizationManager::ShowBannerAd(true);
  SDKs::Manager::Initialize();
  SDKs::Manager::InitializeGameAnalytics();
  SDKs::Manager::InitializeFacebook();
  SDKs::Manager::InitializeTenjin();
  EXPECT_FALSE(SDKs::Manager::CallCrossPromoSuccesfully());
  SaveManager::saveContainer.progression.levelDuration = 3.f;
  // A Start sent this way leaves the 3 seconds standing, where LevelProgressionEvent clears the
  // time on an early level.
  AnalyticsManager::NewProgressionEvent(ProgressionStatus::Start, "level");
  AnalyticsManager::NewDesignEvent("design");
  EXPECT_EQ(SaveManager::saveContainer.progression.levelDuration, 3.f);
  EXPECT_TRUE(log.text().empty()) << log.text();
}

}  // namespace
}  // namespace ZIDIV
