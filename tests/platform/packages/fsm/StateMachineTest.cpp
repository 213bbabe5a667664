/*
 * Runs a four-state machine and checks which transitions are allowed, in what order hooks fire and
 * when a machine counts as running. A StateMachineDescription holds the states and transitions,
 * and a StateMachineManager starts a machine for it on its first frame. Requests made through the
 * description reach that running machine. Recorder behaviours and listeners append to one shared
 * journal, so the order across both kinds of hook can be compared directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/packages/fsm/State.h"
#include "platform/packages/fsm/StateBehaviour.h"
#include "platform/packages/fsm/StateListener.h"
#include "platform/packages/fsm/StateMachine.h"
#include "platform/packages/fsm/StateMachineDescription.h"
#include "platform/packages/fsm/StateMachineManager.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::State;
using engine::StateMachineDescription;
using Journal = std::vector<std::string>;

// Notes its hooks in the journal; optionally requests a state from one of them.
class Recorder : public engine::StateBehaviour {
 public:
  explicit Recorder(Journal& journal) : journal_(journal) {}
  void OnEnterState(State& parent) override {
    StateBehaviour::OnEnterState(parent);
    journal_.push_back("enter " + parent.name());
    // The machine pointer is null for a state that was never entered, so it is used only from
    // inside a hook. The request stays set and is repeated on every entry until a test clears it.
    if (requestOnEnter) stateMachine()->RequestTransition(requestOnEnter);
  }
  void OnExitState(State& parent) override {
    StateBehaviour::OnExitState(parent);
    journal_.push_back("exit " + parent.name());
    if (requestOnExit) stateMachine()->RequestTransition(requestOnExit);
  }
  State* requestOnEnter = nullptr;
  State* requestOnExit = nullptr;

 private:
  // Refers to the fixture's journal, so the recorders of all states write into one sequence.
  Journal& journal_;
};

// Menu -> Play -> Win, Win -> Menu; Idle is the default state; Menu starts.
class StateMachineTest : public testing_support::SceneFixture {
 protected:
  StateMachineTest() : description_(std::make_shared<StateMachineDescription>()) {
    description_->name = "game";
    // The tests keep these addresses while more states are added, so the description must not move
    // its states as it grows.
    idle = &description_->AddState("Idle");
    menu = &description_->AddState("Menu");
    play = &description_->AddState("Play");
    win = &description_->AddState("Win");
    description_->AddTransition(*menu, *play);
    description_->AddTransition(*play, *win);
    description_->AddTransition(*win, *menu);
    description_->SetDefaultState(idle);
    description_->SetStartingState(menu);
    // This order fixes the indices used by the tests: recorders[1] belongs to Menu and
    // recorders[2] to Play.
    for (State* state : {idle, menu, play, win}) recorders.push_back(&state->AddBehaviour<Recorder>(journal));
  }

  engine::StateMachineManager* MakeManager() {
    auto* manager = Make("machine")->AddComponent<engine::StateMachineManager>();
    // Assigned after AddComponent, which works because the machine is not started before the next
    // Step.
    manager->description = description_;
    return manager;
  }
  engine::StateListener* Listen(State* state) {
    auto* listener = Make("listener " + state->name())->AddComponent<engine::StateListener>();
    listener->state = state;
    listener->onStateEntered.AddListener([this, state] { journal.push_back("listener entered " + state->name()); });
    listener->onStateExited.AddListener([this, state] { journal.push_back("listener exited " + state->name()); });
    return listener;
  }
  // Only valid while a machine runs, as runningMachine() is null before the first frame and after
  // a stop.
  State* current() const { return description_->runningMachine()->currentState(); }

  std::shared_ptr<StateMachineDescription> description_;
  State* idle;
  State* menu;
  State* play;
  State* win;
  std::vector<Recorder*> recorders;  // idle, menu, play, win
  Journal journal;
};

TEST_F(StateMachineTest, TheMachineEntersItsStartingStateOnTheManagersFirstFrame) {
  MakeManager();
  Listen(menu);
  EXPECT_EQ(description_->runningMachine(), nullptr);
  Step();
  ASSERT_NE(description_->runningMachine(), nullptr);
  EXPECT_EQ(current(), menu);
  // The behaviour's own hook comes before outside listeners, and the starting state is announced
  // like any other entry.
  EXPECT_EQ(journal, (Journal{"enter Menu", "listener entered Menu"}));
}

TEST_F(StateMachineTest, RequestsFollowTheDeclaredTransitionsAndTheDefaultState) {
  MakeManager();
  Step();
  struct Case {
    State* from;
    State* to;
    bool performed;
  };
  const Case cases[] = {
      {menu, play, true},   // declared
      {play, menu, false},  // not declared: logged, stays
      {play, win, true},
      {win, play, false},
      {win, idle, true},    // the default state, though nothing declares it
      {idle, idle, true},   // even from itself
      {idle, menu, false},
  };
  for (const Case& c : cases) {
    // On the first pass this stops the manager's machine, since a description runs one machine at
    // a time. Later passes should find none, because the local machine below goes out of scope
    // with each pass and has to release the description.
    if (engine::StateMachine* running = description_->runningMachine()) running->Stop();
    description_->SetStartingState(c.from);
    ASSERT_TRUE(description_->runningMachine() == nullptr);
    engine::StateMachine machine(world(), *description_);
    ASSERT_TRUE(machine.Start());
    // Capturing begins after Start, so the error count covers the request alone.
    engine::LogCapture log;
    description_->RequestTransition(c.to);
    // The request takes effect before it returns, with no Step needed. A refusal leaves the
    // machine in its state and logs exactly one error.
    EXPECT_EQ(machine.currentState(), c.performed ? c.to : c.from) << c.from->name() << " -> " << c.to->name();
    EXPECT_EQ(log.errors(), c.performed ? 0 : 1) << log.text();
    if (!c.performed) {
      EXPECT_TRUE(log.Contains("no transition from '" + c.from->name() + "' to '" + c.to->name() + "'"))
          << log.text();
    }
  }
}

TEST_F(StateMachineTest, AMissingStateIsLoggedAndIgnored) {
  MakeManager();
  Step();
  StateMachineDescription other;
  // It shares its name with a state of the tested description, so a request by pointer must be
  // matched by identity and not by name.
  State& foreign = other.AddState("Play");
  journal.clear();
  for (int i = 0; i < 3; ++i) {
    engine::LogCapture log;
    // The cast picks the State* overload, as a bare nullptr could also convert to a string
    // parameter.
    if (i == 0) description_->RequestTransition(static_cast<State*>(nullptr));
    if (i == 1) description_->RequestTransition(&foreign);
    if (i == 2) description_->RequestTransition("Shop");
    EXPECT_EQ(log.errors(), 1);
    EXPECT_TRUE(log.Contains("cannot transition to a missing state")) << log.text();
  }
  EXPECT_EQ(current(), menu);
  EXPECT_TRUE(journal.empty());
  // The same name that failed as a foreign pointer works as text, because it is looked up in this
  // description, and Menu to Play is declared.
  description_->RequestTransition("Play");
  EXPECT_EQ(current(), play);
}

TEST_F(StateMachineTest, ExitHooksRunBeforeEnterHooks) {
  MakeManager();
  Listen(menu);
  Listen(play);
  menu->onExited.AddListener([this] { journal.push_back("state exited Menu"); });
  play->onEntered.AddListener([this] { journal.push_back("state entered Play"); });
  Step();
  // Drops the entries from entering Menu at the start, so that only the transition itself is
  // compared.
  journal.clear();
  description_->RequestTransition(play);
  EXPECT_EQ(journal, (Journal{"exit Menu", "state exited Menu", "listener exited Menu", "enter Play",
                              "state entered Play", "listener entered Play"}));
}

// Requests wait in the order they were made and are checked against the state that is current when
// their turn comes. Play leads to Win, yet Win is refused because Idle has been entered in
// between.
TEST_F(StateMachineTest, ARequestMadeDuringATransitionIsPerformedAfterIt) {
  MakeManager();
  Listen(play);
  recorders[2]->requestOnEnter = win;   // Play's enter asks for Win at once
  recorders[1]->requestOnExit = idle;   // Menu's exit asks for Idle
  Step();
  journal.clear();
  engine::LogCapture log;
  description_->RequestTransition(play);
  // Menu -> Play completes, listeners included; then Idle (asked first), then Win,
  // which Idle does not lead to.
  EXPECT_TRUE(log.Contains("no transition from 'Idle' to 'Win'")) << log.text();
  EXPECT_EQ(journal, (Journal{"exit Menu", "enter Play", "listener entered Play", "exit Play", "listener exited Play",
                              "enter Idle"}));
  EXPECT_EQ(current(), idle);
}

TEST_F(StateMachineTest, BehavioursKnowTheMachineThatEnteredThemUntilItStops) {
  auto* manager = MakeManager();
  Step();
  Recorder* menuRecorder = recorders[1];
  ASSERT_EQ(menuRecorder->stateMachine(), manager->machine());
  menuRecorder->stateMachine()->RequestTransition(play);
  EXPECT_EQ(manager->currentState(), play);
  EXPECT_EQ(recorders[0]->stateMachine(), nullptr);  // Idle was never entered

  world().Destroy(&manager->gameObject());
  // After this frame both the description and the behaviour must have dropped their pointers to
  // the machine, and a late request is logged instead of reaching it.
  Step();
  EXPECT_EQ(description_->runningMachine(), nullptr);
  EXPECT_EQ(menuRecorder->stateMachine(), nullptr);
  engine::LogCapture log;
  description_->RequestTransition(win);
  EXPECT_TRUE(log.Contains("is not running")) << log.text();
}

TEST_F(StateMachineTest, ASecondMachineForARunningDescriptionDoesNotStart) {
  auto* first = MakeManager();
  Step();
  engine::LogCapture log;
  auto* second = MakeManager();
  Step();
  // The second manager stays without a machine, and the first keeps running undisturbed.
  EXPECT_EQ(second->machine(), nullptr);
  EXPECT_TRUE(log.Contains("already running")) << log.text();
  EXPECT_EQ(description_->runningMachine(), first->machine());
}

TEST_F(StateMachineTest, ListenersHearOnlyTheirStateWhileEnabled) {
  MakeManager();
  engine::StateListener* onPlay = Listen(play);
  engine::StateListener* late = Make("late")->AddComponent<engine::StateListener>();
  int lateCalls = 0;
  late->onStateEntered.AddListener([&] { ++lateCalls; });
  // The listener must look up its state when an event arrives; one that bound itself on enabling
  // would miss Win.
  late->state = win;  // set after the component was enabled
  Step();
  onPlay->SetEnabled(false);
  description_->RequestTransition(play);
  description_->RequestTransition(win);
  EXPECT_EQ(lateCalls, 1);
  onPlay->SetEnabled(true);
  // Win leads only to Menu or to the default state, so getting back to Play takes two requests.
  description_->RequestTransition(menu);
  description_->RequestTransition(play);
  EXPECT_EQ(journal.back(), "listener entered Play");
  // Play is entered twice, but the listener was disabled for the first entry.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "listener entered Play"), 1);
}

TEST_F(StateMachineTest, AThrowingHookIsLoggedAndTheTransitionCompletes) {
  MakeManager();
  Listen(play);
  play->onEntered.AddListener([] { throw std::runtime_error("boom"); });
  Step();
  engine::LogCapture log;
  description_->RequestTransition(play);
  EXPECT_EQ(current(), play);
  EXPECT_TRUE(log.Contains("boom")) << log.text();
  // The listener runs after the throwing hook, so one failing hook must not keep the later ones
  // from being called.
  EXPECT_EQ(journal.back(), "listener entered Play");
  description_->RequestTransition(win);
  EXPECT_EQ(current(), win);
}

TEST_F(StateMachineTest, TransitionsThatRequestEachOtherForeverAreCutOff) {
  // With this transition Menu and Play lead to each other, and each one's enter hook asks for the
  // other. The requests are set before the manager's first frame because entering Menu starts the
  // loop.
  description_->AddTransition(*play, *menu);
  recorders[1]->requestOnEnter = play;
  recorders[2]->requestOnEnter = menu;
  MakeManager();
  engine::LogCapture log;
  Step();
  EXPECT_EQ(log.errors(), 1);
  EXPECT_TRUE(log.Contains("in a row")) << log.text();
  recorders[1]->requestOnEnter = nullptr;
  recorders[2]->requestOnEnter = nullptr;
  // The cut-off may leave either state current, so the target is the other one. The error count
  // staying at 1 shows that the machine accepts requests again and that no leftover one is
  // reported.
  description_->RequestTransition(current() == menu ? play : menu);
  EXPECT_EQ(log.errors(), 1);
}

}  // namespace
