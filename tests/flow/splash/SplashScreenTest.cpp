/*
 * Runs the game from its splash scene into the first level and samples the scale of the loading
 * mask frame by frame. The splash controller gets a level collection and a loading screen prefab,
 * and the tests watch the mask, the active scene and the current level that result. Loading the
 * splash scene starts the sequence, and stepping frames drives it on. The last test covers the
 * default frame rate, which also waits for a scene load.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "flow/splash/DefaultFrameRate.h"
#include "flow/splash/DefaultLoadingScreen.h"
#include "flow/splash/SplashScreenController.h"
#include "platform/packages/levels/LevelCollection.h"
#include "platform/packages/levels/LevelLoading.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/SceneFixture.h"

namespace {

class SplashScreenTest : public testing_support::SceneFixture {
 protected:
  SplashScreenTest() {
    level_->name = "Level 1";
    level_->sceneName = "arena";
    collection_->levels = {level_};
    // The recipe makes the mask a child of the screen and hands over its rect transform, the one
    // MaskScale reads.
    screen_ = engine::MakePrefab("Loading", [](engine::GameObject& root) {
      auto* screen = root.AddComponent<DefaultLoadingScreen>();
      engine::GameObject* mask = root.world().CreateGameObject("Mask", &root.transform());
      screen->mask = &engine::RectTransform::Of(*mask);
    });
    // The collection is shared through its pointer, so a test can empty its levels before it loads
    // this scene.
    scenes().Register("splash", [this](engine::World& w) {
      auto* splash = w.CreateGameObject("Splash")->AddComponent<SplashScreenController>();
      splash->m_levelCollection = collection_;
      splash->m_splashLoadingScreen = screen_;
    });
    scenes().Register("arena", [](engine::World& w) { w.CreateGameObject("Arena"); });
  }
  engine::SceneManager& scenes() { return world().service<engine::SceneManager>(); }
  // The mask's scale, or -1 once the loading screen has gone.
  float MaskScale() {
    // Scales here run from 0 to 5, so -1 can't be taken for a real one.
    auto* screen = world().FindObjectOfType<DefaultLoadingScreen>();
    return screen ? screen->mask->transform().localScale().x : -1.f;
  }

  std::shared_ptr<engine::LevelDescription> level_ = std::make_shared<engine::LevelDescription>();
  std::shared_ptr<engine::LevelCollection> collection_ = std::make_shared<engine::LevelCollection>();
  engine::PrefabRef screen_;
};

TEST_F(SplashScreenTest, TheFirstLevelLoadsBehindAMaskThatShrinksAndGrowsBack) {
  scenes().LoadNow("splash");
  std::vector<float> scales;
  // One sample a frame until the screen has gone. The limit of 200 ends the loop if it never goes,
  // and the last check then fails.
  do {
    Step();
    scales.push_back(MaskScale());
  } while (scales.back() != -1.f && scales.size() < 200);
  // Two fades of about 30 frames and the closed frames between them need more than 60 samples.
  ASSERT_GT(scales.size(), 60u);
  EXPECT_EQ(scales.front(), 5.f) << "the mask starts full size";
  EXPECT_EQ(scenes().activeSceneName(), "arena");
  EXPECT_EQ(world().service<engine::LevelLoading>().currentLevel(), level_);

  // 0.5 s down to 0 (30 frames at 60 a second), a few frames at 0 while the
  // scene loads, 0.5 s back up to 5, then the screen goes.
  std::size_t i = 0;
  while (i + 1 < scales.size() && scales[i + 1] <= scales[i] && scales[i] > 0.f) ++i;
  // The walk ends on the first sample of 0, so i is also the number of frames the shrinking took.
  EXPECT_EQ(scales[i], 0.f);
  EXPECT_NEAR(static_cast<float>(i), 30.f, 1.f);
  const std::size_t closedFrom = i;
  while (i + 1 < scales.size() && scales[i + 1] == 0.f) ++i;
  // The difference counts steps between samples: zeros at 30, 31 and 32 give 32 - 30 = 2, so at
  // least three samples are 0.
  EXPECT_GE(i - closedFrom, 2u) << "held shut while the level loads";
  const std::size_t growFrom = i;
  while (i + 1 < scales.size() && scales[i + 1] >= scales[i] && scales[i + 1] != -1.f) ++i;
  // The -1 of the vanished screen is kept out of the growth, which leaves i on the last sample
  // with a mask.
  EXPECT_EQ(scales[i], 5.f);
  EXPECT_NEAR(static_cast<float>(i - growFrom), 30.f, 1.f);
  EXPECT_EQ(scales.back(), -1.f);
}

TEST_F(SplashScreenTest, APausedGameHoldsTheFade) {
  scenes().LoadNow("splash");
  // Ten frames into a shrink of about 30, so the mask is strictly between full size and closed.
  Step(10);
  const float held = MaskScale();
  ASSERT_GT(held, 0.f);
  ASSERT_LT(held, 5.f);
  world().time().SetTimeScale(0.f);
  // With time running, 120 frames are enough to bring the level in, as the one-level test shows.
  Step(120);
  EXPECT_EQ(MaskScale(), held);
  EXPECT_EQ(scenes().activeSceneName(), "splash");
}

TEST_F(SplashScreenTest, AnEmptyCollectionLoadsNothing) {
  collection_->levels.clear();
  scenes().LoadNow("splash");
  Step(120);
  EXPECT_EQ(scenes().activeSceneName(), "splash");
  EXPECT_EQ(MaskScale(), -1.f);
}

TEST_F(SplashScreenTest, WithOneLevelTheNextLevelIsThatLevelAgain) {
  scenes().LoadNow("splash");
  Step(120);
  const auto& current = world().service<engine::LevelLoading>().currentLevel();
  ASSERT_EQ(current, level_);
  // The collection holds a single level, so going on from it comes round to the same one.
  EXPECT_EQ(collection_->NextLevel(current.get(), true), level_);
}

TEST_F(SplashScreenTest, TheFrameRateIsSetOnceAfterTheFirstSceneLoad) {
  // This call alone changes nothing: the rate stays at -1 until a scene has loaded.
  DefaultFrameRate::RunAfterFirstSceneLoad(world());
  EXPECT_EQ(world().app().targetFrameRate(), -1);
  scenes().LoadNow("arena");
  EXPECT_EQ(world().app().targetFrameRate(), 65);
  // A rate chosen after the first load must survive the second, which would otherwise put 65 back.
  world().app().SetTargetFrameRate(30);
  scenes().LoadNow("arena");
  EXPECT_EQ(world().app().targetFrameRate(), 30);
}

}  // namespace
