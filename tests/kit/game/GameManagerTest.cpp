/*
 * Plays a game through the manager's commands and checks the static events raised, the state
 * reached and how a second manager gives way to the first. A command asks the state machine for a
 * transition; entering the state runs a listener, which calls the manager's matching hook, and the
 * hook raises the event. The fixture records the events as strings in order, so a test compares a
 * whole game at once. Both scenes share one machine description, which is why a duplicate's
 * listeners could be heard if they stayed bound.
 */
#include "kit/game/GameManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/events/ScopedSubscription.h"
#include "platform/packages/fsm/State.h"
#include "platform/packages/fsm/StateListener.h"
#include "platform/packages/fsm/StateMachine.h"
#include "platform/packages/fsm/StateMachineDescription.h"
#include "platform/packages/fsm/StateMachineManager.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/SceneFixture.h"

namespace ZIDIV {
namespace {

using engine::State;

// Scene "First" holds the kit object: the manager, the machine and the four
// hooks bound to the states of the same meaning. Scene "Second" holds a
// manager of its own.
class GameManagerTest : public testing_support::SceneFixture {
 protected:
  // The allowed moves form a loop: menu to game, game to win or fail, and either result back to
  // the menu. Menu to win is left out on purpose of the refusal test.
  GameManagerTest() : description_(std::make_shared<engine::StateMachineDescription>()) {
    description_->name = "kit";
    menu = &description_->AddState("Menu");
    inGame = &description_->AddState("InGame");
    win = &description_->AddState("Win");
    fail = &description_->AddState("Fail");
    description_->AddTransition(*menu, *inGame);
    description_->AddTransition(*inGame, *win);
    description_->AddTransition(*inGame, *fail);
    description_->AddTransition(*win, *menu);
    description_->AddTransition(*fail, *menu);
    description_->SetStartingState(menu);

    // The events are static and outlive the fixture, while the callbacks capture this. The scoped
    // subscriptions remove them when the fixture goes, so no later test calls into a dead object.
    subscriptions_.push_back(GameManager::OnGameStart.SubscribeScoped([this] { events.push_back("start"); }));
    subscriptions_.push_back(
        GameManager::OnGameEnd.SubscribeScoped([this](bool win) { events.push_back(win ? "end win" : "end fail"); }));
    subscriptions_.push_back(GameManager::OnGameReset.SubscribeScoped(
        [this](bool success) { events.push_back(success ? "reset true" : "reset false"); }));
    subscriptions_.push_back(GameManager::OnLevelCreated.SubscribeScoped([this] { events.push_back("level"); }));

    auto& scenes = world().service<engine::SceneManager>();
    // The recipes run when a scene loads, so first and second stay null until then.
    scenes.Register("First", [this](engine::World& w) { first = MakeKit(w, "Kit"); });
    scenes.Register("Second", [this](engine::World& w) { second = MakeKit(w, "Kit 2"); });
  }

  GameManager* MakeKit(engine::World& w, const std::string& name) {
    engine::GameObject* kit = w.CreateGameObject(name);
    auto* manager = kit->AddComponent<GameManager>();
    auto* machine = kit->AddComponent<engine::StateMachineManager>();
    machine->description = description_;
    manager->stateMachineManager = machine;
    manager->InGameTG = inGame;
    manager->WinScreenTG = win;
    manager->FailScreenTG = fail;
    manager->MenuTG = menu;
    // Bound through a weak reference, as scene recipes bind: the duplicate's
    // bindings go quiet once it has removed itself.
    const engine::Ref<GameManager> self(manager);
    Bind(*kit, inGame, [self] { if (self) self->OnStartGame(); });
    Bind(*kit, win, [self] { if (self) self->OnCompleteGameWin(); });
    Bind(*kit, fail, [self] { if (self) self->OnCompleteGameFail(); });
    Bind(*kit, menu, [self] { if (self) self->OnGameReseted(); });
    return manager;
  }
  // Ties one state to one hook. The state pointers are compared with those of the shared
  // description, so both kits must use the same ones.
  static void Bind(engine::GameObject& kit, State* state, std::function<void()> hook) {
    auto* listener = kit.AddComponent<engine::StateListener>();
    listener->state = state;
    listener->onStateEntered.AddListener(std::move(hook));
  }
  void Load(const std::string& scene) { world().service<engine::SceneManager>().LoadNow(scene); }
  // Needs a running machine, so the tests ask after they have loaded a scene and stepped a frame.
  State* current() const { return description_->runningMachine()->currentState(); }

  std::shared_ptr<engine::StateMachineDescription> description_;
  State* menu;
  State* inGame;
  State* win;
  State* fail;
  GameManager* first = nullptr;
  GameManager* second = nullptr;
  std::vector<std::string> events;
  // Declared last and so destroyed first, before the events list that the callbacks write to.
  std::vector<engine::ScopedSubscription> subscriptions_;
};

TEST_F(GameManagerTest, OneGameRaisesTheEventsInOrderAndTheResetReplaysTheLastFlag) {
  Load("First");
  Step();  // the machine starts in the menu: no ResetGame yet
  first->StartGame();
  first->EndGame(true);
  first->ResetGame(true);
  first->StartGame();
  first->EndGame(false);
  // Goes around the manager, so no new flag is set and the menu's hook has to use the one left by
  // ResetGame(true).
  description_->RequestTransition(menu);  // back to the menu without a new ResetGame
  first->LevelCreated();
  // The first entry comes from the machine starting in the menu, with the flag still false. The
  // second "reset true" is the replay: the game before it was lost, so the flag doesn't follow the
  // result.
  EXPECT_EQ(events, (std::vector<std::string>{"reset false", "start", "end win", "reset true", "start", "end fail",
                                              "reset true", "level"}));
  EXPECT_EQ(current(), menu);
}

TEST_F(GameManagerTest, ARefusedCommandIsLoggedAndChangesNothing) {
  Load("First");
  Step();
  // Drops the reset raised by entering the menu, so the list holds what the commands below cause.
  events.clear();
  engine::LogCapture log;
  first->EndGame(true);  // the menu does not lead to a result screen
  first->FailScreenTG = nullptr;
  first->StartGame();
  // The fail state was cleared above, so this second refusal comes from a missing target, not a
  // missing transition. The game stays in progress.
  first->EndGame(false);
  EXPECT_EQ(log.errors(), 2) << log.text();
  EXPECT_TRUE(log.Contains("no transition from 'Menu' to 'Win'")) << log.text();
  EXPECT_TRUE(log.Contains("missing state")) << log.text();
  EXPECT_EQ(events, (std::vector<std::string>{"start"}));
  EXPECT_EQ(current(), inGame);
}

TEST_F(GameManagerTest, ASecondManagerInALaterSceneRemovesItselfAndTheFirstKeepsWorking) {
  Load("First");
  Step();
  ASSERT_EQ(GameManager::Instance, first);
  engine::LogCapture log;
  // Unlike LoadNow, this load is followed by a step before the second kit is looked up.
  world().service<engine::SceneManager>().LoadScene("Second");
  Step();
  engine::GameObject* secondKit = world().Find("Kit 2");
  ASSERT_NE(secondKit, nullptr);
  Step();
  // The component has gone but its object remains, listeners included, so the weak references in
  // the bindings are what keep them quiet.
  EXPECT_EQ(secondKit->GetComponent<GameManager>(), nullptr);
  EXPECT_EQ(GameManager::Instance, first);
  ASSERT_NE(world().Find("Kit"), nullptr);
  events.clear();
  first->StartGame();
  // One "start", not two: the duplicate's listener on the same state added nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"start"}));
}

TEST_F(GameManagerTest, ADestroyedManagerMakesRoomForTheNextOne) {
  Load("First");
  Step();
  world().Destroy(&first->gameObject());
  Step();
  // The static pointer must be cleared with its object, or the next manager would take itself for
  // a duplicate and go.
  EXPECT_EQ(GameManager::Instance, nullptr);
  Load("Second");
  EXPECT_EQ(GameManager::Instance, second);
}

TEST_F(GameManagerTest, LevelCreatedWithoutSubscribersDoesNothing) {
  // Removes the recorders first, so the event is truly empty when the level is announced.
  subscriptions_.clear();
  ASSERT_TRUE(GameManager::OnLevelCreated.empty());
  Load("First");
  {
    engine::LogCapture log;
    first->LevelCreated();
    EXPECT_EQ(log.text(), "") << "nobody to tell is no fault";
  }
  // The empty raise left the event as it was: a later subscriber hears the next one, the removed recorders nothing.
  int heard = 0;
  const auto late = GameManager::OnLevelCreated.SubscribeScoped([&heard] { ++heard; });
  first->LevelCreated();
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace ZIDIV
