/*
 * Drives the game loop from outside: taps, back keys and arena events go in, and the tests read
 * back the state name, open windows, shown nodes, money and level indices. Play goes from Idle to
 * Menu to InGame, then to Win or Lose, and through Idle again while the next scene loads. Shop is
 * a state reached from the menu, while the options window lies over the current state and pauses
 * time. Expectations placed before Settle or WaitForState check the moments in between, so moving
 * them past those calls changes what is tested.
 */
#include <gtest/gtest.h>

#include "flow/game/PauseGameHelper.h"
#include "platform/core/Log.h"
#include "platform/packages/levels/LoadingScreen.h"
#include "platform/packages/levels/LoadingSettings.h"
#include "platform/scene/Prefab.h"
#include "platform/packages/windows/TouchAreaEvents.h"
#include "tests/flow/game/GameFlowScene.h"

namespace flow_testing {
namespace {

class GameFlowTest : public GameFlowScene {};

// One Step after Load is too short for the level to be ready, so the machine must still be in
// Idle. The index shown in the menu is zero-based: level2_ is the second entry of the collection
// and gives 1.
TEST_F(GameFlowTest, ALoadedLevelIsShownInTheMenuWithItsIndex) {
  world().service<engine::LevelLoading>().Load(level2_);
  Step();
  EXPECT_EQ(stateName(), "Idle") << "until the level is ready";
  WaitForState("Menu");
  EXPECT_EQ(stateName(), "Menu");
  EXPECT_EQ(menuEnters_, 1);
  EXPECT_TRUE(NodeShown("Menu"));
  EXPECT_TRUE(NodeShown("WalletLayer"));
  EXPECT_FALSE(NodeShown("GameplayLayer"));
  EXPECT_EQ(menuLevelIndex_->value(), 1);
  EXPECT_TRUE(world().service<engine::WindowManager>().backKeyEnabled());
}

TEST_F(GameFlowTest, TheCycleFromMenuToWinAndOnToTheNextLevel) {
  StartAt(level1_);
  Tap(kMiddle);
  EXPECT_EQ(stateName(), "InGame");
  EXPECT_FALSE(NodeShown("Menu"));
  EXPECT_TRUE(NodeShown("GameplayLayer"));
  EXPECT_EQ(arena()->inGameEnters, 1);

  // The win is raised straight on the arena, so no gameplay is simulated. The balance goes from
  // the initial 100 to 200, and the win screen gets index 0 + 1 = 1.
  arena()->OnWin.Invoke();
  EXPECT_EQ(stateName(), "Win");
  EXPECT_EQ(arena()->inGameExits, 1);
  EXPECT_FALSE(NodeShown("GameplayLayer"));
  EXPECT_EQ(money_->value(), 200) << "the level's reward of 100 is paid";
  EXPECT_EQ(winLevelIndex_->value(), 1);
  EXPECT_FALSE(NodeShown("WalletLayer"));
  ASSERT_TRUE(winWindow()->isOpen());
  EXPECT_EQ(winWindow()->m_rewardsLabel->text(), "+100");

  // Settle gives a close, had one been started, time to finish, so the window still being open
  // means the key was ignored rather than merely slow.
  BackKey();
  Settle();
  EXPECT_TRUE(winWindow()->isOpen()) << "the back key does nothing on a result window";
  EXPECT_FALSE(world().app().quitRequested());

  // Counted just before the tap, so that the later built + 1 proves exactly one scene was built
  // for the move to the next level.
  const int built = scenesBuilt_;
  Tap(kResultButton);
  EXPECT_EQ(stateName(), "Idle");
  EXPECT_FALSE(winWindow()->isOpen());
  EXPECT_TRUE(NodeShown("WalletLayer"));
  WaitForState("Menu");
  EXPECT_EQ(scenesBuilt_, built + 1);
  EXPECT_EQ(currentLevel(), level2_.get());
  EXPECT_EQ(menuLevelIndex_->value(), 1);
  EXPECT_TRUE(NodeShown("Menu"));
  EXPECT_EQ(money_->value(), 200);
}

// The loss mirrors the win with two differences: the balance stays at 100, and the button reloads
// level2_. The scene is still built anew, which the counter shows, since the level alone would
// look the same without a reload. The back key is off on the result window and must be on again in
// the menu.
TEST_F(GameFlowTest, ALossPaysNothingAndRetriesTheSameLevel) {
  StartAt(level2_);
  Tap(kMiddle);
  arena()->onPlayerDeath.Invoke();
  EXPECT_EQ(stateName(), "Lose");
  ASSERT_TRUE(loseWindow()->isOpen());
  EXPECT_FALSE(NodeShown("WalletLayer"));
  EXPECT_EQ(money_->value(), 100);
  EXPECT_FALSE(world().service<engine::WindowManager>().backKeyEnabled());

  const int built = scenesBuilt_;
  Tap(kResultButton);
  WaitForState("Menu");
  EXPECT_EQ(scenesBuilt_, built + 1);
  EXPECT_EQ(currentLevel(), level2_.get());
  EXPECT_TRUE(world().service<engine::WindowManager>().backKeyEnabled());
}

// Two rules meet here. The win index is not wrapped, so index 1 gives 2 even with no such entry,
// while the choice of the next level does wrap, from level2_ back to level1_ at index 0. The
// reward is 250, hence 100 + 250 = 350.
TEST_F(GameFlowTest, WinningTheLastLevelLeadsToTheFirst) {
  StartAt(level2_);
  Tap(kMiddle);
  arena()->OnWin.Invoke();
  EXPECT_EQ(winLevelIndex_->value(), 2) << "the index + 1, not wrapped";
  EXPECT_EQ(money_->value(), 350);
  Tap(kResultButton);
  WaitForState("Menu");
  EXPECT_EQ(currentLevel(), level1_.get());
  EXPECT_EQ(menuLevelIndex_->value(), 0);
}

// A level missing from the collection is still playable and pays its 60, giving 160. The win index
// of 0 fits a lookup result of -1 plus 1. With no next level to go to, the button starts no load
// and the Win window stays.
TEST_F(GameFlowTest, WinningALevelOutsideTheCollectionPaysButLeadsNowhere) {
  StartAt(stray_);
  // No lookup yields -7, so finding it here shows that the menu wrote nothing for a level it could
  // not find.
  EXPECT_EQ(menuLevelIndex_->value(), -7) << "the menu leaves the index alone";
  Tap(kMiddle);
  arena()->OnWin.Invoke();
  EXPECT_EQ(money_->value(), 160);
  EXPECT_EQ(winLevelIndex_->value(), 0);
  const int built = scenesBuilt_;
  Tap(kResultButton);
  Settle();
  EXPECT_EQ(stateName(), "Win");
  EXPECT_TRUE(winWindow()->isOpen());
  EXPECT_EQ(scenesBuilt_, built);
}

TEST_F(GameFlowTest, OnlyAPressDownOnTheMenuTouchAreaStartsTheGame) {
  StartAt(level1_);
  // The touch event is raised by hand because Up and Drag must be tested apart from the Down that
  // a tap brings. The tap on the other area then shows that the area is checked as well as the
  // event type.
  auto& events = world().service<engine::TouchAreaEvents>().areaTouched;
  auto* area = Find<engine::TouchArea>("MenuTouchArea");
  events.Invoke(*area, engine::PointerEventType::Up, {});
  events.Invoke(*area, engine::PointerEventType::Drag, {});
  Tap(kOtherArea);
  EXPECT_EQ(stateName(), "Menu");

  Tap(kMiddle);
  ASSERT_EQ(stateName(), "InGame");
  engine::LogCapture log;
  events.Invoke(*area, engine::PointerEventType::Down, {});
  EXPECT_EQ(stateName(), "InGame");
  EXPECT_EQ(log.errors(), 0) << "outside the menu nobody listens";
}

// Opening changes the state at once, but closing does not: the return to Menu hangs on the window
// having closed, which comes after the fade. Code that reacts to leaving the shop therefore runs
// later than the tap. The gallery inside the window opens and closes with it.
TEST_F(GameFlowTest, TheShopOpensFromTheMenuAndClosesBackToIt) {
  StartAt(level1_);
  Tap(kShopButton);
  EXPECT_EQ(stateName(), "Shop");
  ASSERT_TRUE(shopWindow()->isOpen());
  EXPECT_TRUE(shopWindow()->m_uiGallery->isOpen());
  Settle();

  Tap(kCloseButton);
  EXPECT_EQ(stateName(), "Shop") << "until the window's fade ends";
  Settle();
  EXPECT_EQ(stateName(), "Menu");
  EXPECT_FALSE(shopWindow()->isOpen());
  EXPECT_FALSE(shopWindow()->m_uiGallery->isOpen());
  EXPECT_TRUE(NodeShown("Menu"));
}

TEST_F(GameFlowTest, TheBackKeyInTheMenuClosesTheShopOrTheOptionsOrLeaves) {
  int exits = 0;
  // Replaces the exit action with a counter, so that leaving can be checked without ending the
  // app. It stays 0 while the key still has a window to close.
  world().service<engine::WindowManager>().SetExitBehaviour([&exits] { ++exits; });
  StartAt(level1_);

  Tap(kShopButton);
  Settle();
  BackKey();
  Settle();
  EXPECT_EQ(stateName(), "Menu");

  Tap(kOptionsButton);
  Settle();
  ASSERT_TRUE(PauseGameHelper::IsPaused(world()));
  BackKey();
  Settle();
  EXPECT_FALSE(optionsWindow()->isOpen());
  EXPECT_FALSE(PauseGameHelper::IsPaused(world()));
  EXPECT_EQ(exits, 0);

  BackKey();
  EXPECT_EQ(exits, 1);
}

// The pause belongs to the object that asked for it, here the controller. Another object can
// neither lift it nor take it over by pausing again. Closing sets the time scale to 1, not back to
// the 0.5 set before opening.
TEST_F(GameFlowTest, TheOptionsWindowPausesUntilItClosesAndKeepsTheChoices) {
  StartAt(level1_);
  world().time().SetTimeScale(0.5f);
  Tap(kOptionsButton);
  EXPECT_EQ(stateName(), "Menu") << "not a state";
  ASSERT_TRUE(optionsWindow()->isOpen());
  EXPECT_EQ(world().time().timeScale(), 0.f);
  EXPECT_EQ(PauseGameHelper::PauseSource(world()), controller());
  Settle();

  PauseGameHelper::PauseGame(world(), false, this);
  EXPECT_TRUE(PauseGameHelper::IsPaused(world())) << "another object cannot unpause";
  PauseGameHelper::PauseGame(world(), true, this);
  EXPECT_EQ(PauseGameHelper::PauseSource(world()), controller());

  Tap(kSoundToggle);
  EXPECT_FALSE(controller()->m_dummySoundState);
  EXPECT_TRUE(controller()->m_dummyMusicState);
  // Closing without animation takes effect within the call, so the time scale can be checked on
  // the next line with no Settle between.
  optionsWindow()->Close(engine::WindowCloseMode::UserControlled, false);
  EXPECT_EQ(world().time().timeScale(), 1.f) << "1 whatever it was before";
  EXPECT_FALSE(PauseGameHelper::IsPaused(world()));

  // The second opening must fill the toggles from the controller's stored states: sound off, music
  // untouched.
  Tap(kOptionsButton);
  EXPECT_FALSE(optionsWindow()->m_soundToggle->isOn());
  EXPECT_TRUE(optionsWindow()->m_musicToggle->isOn());
}

// The handlers are called directly instead of tapped, so the result rests on the state check
// behind each button and not on whether it can be reached during play.
TEST_F(GameFlowTest, TheOptionsButtonOpensOverPlayAndTheShopButtonDoesNothing) {
  StartAt(level1_);
  Tap(kMiddle);
  auto* ui = Find<SkeletonGameUI>();
  ui->ShopButtonClicked();
  EXPECT_EQ(stateName(), "InGame");
  EXPECT_FALSE(shopWindow()->isOpen());
  ui->OptionsButtonClicked();
  EXPECT_EQ(stateName(), "InGame");
  EXPECT_TRUE(optionsWindow()->isOpen());
  EXPECT_TRUE(PauseGameHelper::IsPaused(world()));
}

TEST_F(GameFlowTest, ALevelChangeClosesTheOptionsAndUnpausesBeforeIdle) {
  StartAt(level1_);
  Tap(kOptionsButton);
  ASSERT_TRUE(PauseGameHelper::IsPaused(world()));
  // Both variables start with values that fail the expectations below, so a closed event that
  // never arrives is noticed too.
  bool pausedWhenClosed = true;
  std::string stateWhenClosed;
  // Subscribed after the controller's own handler, so by the time this one runs the pause is
  // already lifted. The state is still Menu then, which shows that the window closes before the
  // machine is sent to Idle.
  optionsWindow()->closed.Subscribe([&](engine::Window&, engine::WindowCloseMode, bool animated) {
    EXPECT_FALSE(animated);
    stateWhenClosed = stateName();
    pausedWhenClosed = PauseGameHelper::IsPaused(world());
  });
  controller()->ChangeLevel(level2_);
  EXPECT_EQ(stateWhenClosed, "Menu");
  EXPECT_FALSE(pausedWhenClosed) << "the controller's handler ran first";
  EXPECT_FALSE(PauseGameHelper::IsPaused(world()));
  EXPECT_EQ(stateName(), "Idle");
  WaitForState("Menu");
  EXPECT_EQ(currentLevel(), level2_.get());
}

// Closing the shop makes its handler ask for Menu, and the level change then asks for Idle. Both
// happen inside ChangeLevel, so the menu is entered once more on the way, and listeners on menu
// entry must cope with that short visit.
TEST_F(GameFlowTest, ALevelChangeFromTheShopPassesThroughTheMenuToIdle) {
  StartAt(level1_);
  Tap(kShopButton);
  const int enters = menuEnters_;
  controller()->ChangeLevel(level1_);
  EXPECT_EQ(menuEnters_, enters + 1) << "the shop's closed handler asked for the menu";
  EXPECT_EQ(stateName(), "Idle");
  EXPECT_FALSE(shopWindow()->isOpen());
  WaitForState("Menu");
  EXPECT_EQ(stateName(), "Menu");
}

// A loading screen that takes its time to cover the game.
struct SlowScreen : engine::LoadingScreen {
  // Waits in real time, so a time scale of 0 would not hold the fade up. The test steps 0.2
  // seconds and looks while 0.1 is still left.
  engine::Routine FadeIn() override { co_await engine::WaitForSecondsRealtime{0.3f}; }
};

TEST_F(GameFlowTest, TheMachineWaitsInIdleUntilTheNewSceneIsReady) {
  StartAt(level1_);
  world().service<engine::LevelLoading>().SetDefaultLoadingScreen(
      engine::MakePrefab("Slow", [](engine::GameObject& root) { root.AddComponent<SlowScreen>(); }));
  // Starts at -1, which no scene count can equal, and the listener is added after the first menu
  // entry so that it records the one following the reload.
  int scenesAtMenu = -1;
  menu_->onEntered.AddListener([&] { scenesAtMenu = scenesBuilt_; });
  Tap(kMiddle);
  arena()->onPlayerDeath.Invoke();
  const int built = scenesBuilt_;
  Tap(kResultButton);
  StepSeconds(0.2f);
  EXPECT_EQ(stateName(), "Idle");
  EXPECT_EQ(scenesBuilt_, built) << "the screen still fades in";
  WaitForState("Menu");
  EXPECT_EQ(scenesAtMenu, built + 1) << "the menu came with the new scene";

  const int enters = menuEnters_;
  engine::LoadingProgress progress(level1_);
  engine::LoadingSettings settings;
  // Runs the controller's loading hook by hand while the machine is already in Menu. A second
  // request would enter the state again and raise the counter.
  controller()->StartRoutine(controller()->InitializeBeforeLoadingEnds(progress, settings, *level1_));
  EXPECT_EQ(menuEnters_, enters) << "already in the menu: nothing is requested";
}

// ChangeLevel closes the windows and goes to Idle before the outcome of the load is known. A
// refused load brings no new scene to lead back to the menu, so the machine is still in Idle a
// second later.
TEST_F(GameFlowTest, ARefusedLoadLeavesTheWindowsClosedAndTheMachineIdle) {
  StartAt(level1_);
  Tap(kMiddle);
  arena()->OnWin.Invoke();
  auto nowhere = std::make_shared<GameLevelInfo>();
  nowhere->name = "Nowhere";
  nowhere->sceneName = "NoSuchScene";
  engine::LogCapture log;
  controller()->ChangeLevel(nowhere);
  EXPECT_TRUE(log.Contains("load refused"));
  EXPECT_FALSE(winWindow()->isOpen());
  StepSeconds(1.f);
  EXPECT_EQ(stateName(), "Idle");
}

// The instance is claimed when a controller is added while the place is free. The second came
// while it was taken and is not promoted when the first goes; the third finds it free. Step lets
// each destruction take effect before the next check.
TEST_F(GameFlowTest, TheFirstControllerIsTheInstanceUntilItGoes) {
  StartAt(level1_);
  GameController* first = controller();
  EXPECT_EQ(GameController::Instance(world()), first);
  auto* second = Make("Second")->AddComponent<GameController>();
  EXPECT_EQ(GameController::Instance(world()), first);
  world().Destroy(&first->gameObject());
  Step();
  EXPECT_EQ(GameController::Instance(world()), nullptr) << "a later controller does not step in";
  world().Destroy(&second->gameObject());
  Step();
  auto* third = Make("Third")->AddComponent<GameController>();
  EXPECT_EQ(GameController::Instance(world()), third);
}

// LevelHelper bypasses the controller, so the state stays Menu during a reload. Without a current
// level both calls do nothing. From level2_ the next level wraps to level1_, but from a level
// outside the collection the load is refused, and a later LoadLevel still works.
TEST_F(GameFlowTest, LevelHelperLoadsStraightThroughTheFramework) {
  auto* helper = Make("Helper")->AddComponent<LevelHelper>();
  helper->ReloadLevel();
  helper->LoadNextLevel(collection_);
  EXPECT_FALSE(world().service<engine::LevelLoading>().loading()) << "no current level: nothing";

  StartAt(level2_);
  // Loading replaces the scene, so the helper is looked up again after each load instead of
  // keeping the old pointer.
  helper = Find<LevelHelper>();
  helper->LoadNextLevel(collection_);
  WaitForState("Menu");
  EXPECT_EQ(currentLevel(), level1_.get());

  Find<LevelHelper>()->ReloadLevel();
  EXPECT_EQ(stateName(), "Menu") << "no state is requested";
  WaitForState("Menu");
  EXPECT_EQ(currentLevel(), level1_.get());

  StartAt(stray_);
  engine::LogCapture log;
  Find<LevelHelper>()->LoadNextLevel(collection_);
  EXPECT_TRUE(log.Contains("load refused"));
  Find<LevelHelper>()->LoadLevel(level2_);
  WaitForState("Menu");
  EXPECT_EQ(currentLevel(), level2_.get());
}

}  // namespace
}  // namespace flow_testing
