/*
 * Drives two hidden windows, A and B, through opening, refusal, closing, fading, the back key and
 * sounds, and checks what the window directory and manager do with them. The fixture listens to
 * both windows' closed signals and appends what arrives to one list, which the tests read for who
 * closed, in which order and how. A window stops being open as soon as its close begins, but an
 * animated close is reported once its fade ends or is cut short, so tests that let a fade run step
 * half a second before they count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/packages/windows/UiAnalytics.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/platform/packages/windows/WindowTestScene.h"

namespace engine::testing {
namespace {

struct ClosedRecord {
  std::string window;
  WindowCloseMode mode;
  bool animated;
  // Sampled inside the callback, so it tells whether the object was already inactive when
  // listeners heard of the close; looking after the close would not show that order.
  bool hiddenWhenReported;
};

class WindowDirectoryTest : public WindowTestScene {
 protected:
  WindowDirectoryTest() {
    a_ = MakeWindow("A");
    b_ = MakeWindow("B");
    for (Window* w : {static_cast<Window*>(a_), static_cast<Window*>(b_)}) {
      // Windows a test makes later are not covered by this loop and need their own subscription,
      // as C does in the CloseAll test.
      w->closed.Subscribe([this](Window& window, WindowCloseMode mode, bool animated) {
        closed_.push_back({window.id(), mode, animated, !window.gameObject().activeSelf()});
      });
    }
    Step();
  }

  RecordingWindow* a_;
  RecordingWindow* b_;
  std::vector<ClosedRecord> closed_;
};

TEST_F(WindowDirectoryTest, OpensTheWindowFoundUnderTheIdWithItsModeAndParameters) {
  std::vector<std::string> opened;
  world().service<UiAnalytics>().windowOpened.Subscribe(
      [&opened](const UiAnalytics::WindowOpening& o) { opened.push_back(o.windowId + "/" + o.source); });
  WindowParameters parameters;
  parameters.Register("Reward", 40);

  // The registered 40 can reach lastReward only through the parameters handed to Initialize, and
  // "Test" is the source the scene's Open helper passes, hence "B/Test" below.
  const auto result = Open("B", WindowOpenMode::Single, false, false, false, parameters);

  EXPECT_TRUE(result.opened);
  EXPECT_EQ(result.window, b_);
  EXPECT_TRUE(b_->isOpen());
  EXPECT_TRUE(b_->gameObject().activeSelf());
  EXPECT_EQ(b_->lastMode, WindowOpenMode::Single);
  EXPECT_EQ(b_->lastReward, 40);
  EXPECT_EQ(b_->sourceForAnalytics(), "Test");
  EXPECT_FALSE(a_->isOpen());
  EXPECT_EQ(opened, (std::vector<std::string>{"B/Test"}));
}

// ContentChanged calls NotifyRefreshed, and the window's refreshed signal must then fire. The
// count is 1 after both calls, so the opening itself raises no refresh.
TEST_F(WindowDirectoryTest, AWindowWhoseContentChangesReportsItThroughTheDirectory) {
  int refreshes = 0;
  a_->refreshed.Subscribe([&refreshes](Window&) { ++refreshes; });
  Open("A");
  a_->ContentChanged();
  EXPECT_EQ(refreshes, 1);
}

TEST_F(WindowDirectoryTest, RefusalsAreLoggedAndGiveWhatWasFound) {
  {
    LogCapture log;
    const auto result = Open("Nope");
    EXPECT_FALSE(result.opened);
    EXPECT_EQ(result.window, nullptr);
    EXPECT_TRUE(log.Contains("no window 'Nope'"));
  }
  {
    // A window that refuses in Initialize differs from an unknown id: the result still carries the
    // window, but it stays closed and its object inactive, with one error logged.
    a_->accept = false;
    LogCapture log;
    const auto result = Open("A");
    EXPECT_FALSE(result.opened);
    EXPECT_EQ(result.window, a_);
    EXPECT_FALSE(a_->isOpen());
    EXPECT_FALSE(a_->gameObject().activeSelf());
    EXPECT_EQ(log.errors(), 1);
  }
  {
    a_->accept = true;
    ASSERT_TRUE(Open("A").opened);
    LogCapture log;
    const auto again = Open("A");
    EXPECT_FALSE(again.opened);
    EXPECT_EQ(again.window, a_);
    // The refused attempt made it 1 and the accepted one 2. The third call is turned away before
    // Initialize runs, so the count stays there.
    EXPECT_EQ(a_->initializations, 2) << "the open window was not initialised again";
    EXPECT_TRUE(log.Contains("open already"));
  }
}

TEST_F(WindowDirectoryTest, WithoutAGameUiNothingOpens) {
  world().Destroy(&ui().gameObject());
  Step();
  LogCapture log;
  EXPECT_EQ(Open("A").window, nullptr);
  EXPECT_TRUE(log.Contains("no game UI"));
}

TEST_F(WindowDirectoryTest, ASingleWindowClosesTheOthersAndAnOverlayDoesNot) {
  Open("A");
  Open("B", WindowOpenMode::Overlay);
  EXPECT_TRUE(a_->isOpen());
  // B has to be closed before it can be opened again, and the list is emptied so that the one
  // record counted below is A's, closed by the Single opening.
  b_->Close(WindowCloseMode::UserControlled, false);
  closed_.clear();

  Open("B", WindowOpenMode::Single);
  EXPECT_FALSE(a_->isOpen());
  ASSERT_EQ(closed_.size(), 1u);
  EXPECT_EQ(closed_[0].window, "A");
  EXPECT_EQ(closed_[0].mode, WindowCloseMode::NotUserControlled);
  EXPECT_FALSE(closed_[0].animated);
}

TEST_F(WindowDirectoryTest, AClosedNotificationComesInsideAnUnanimatedClose) {
  Open("A");
  a_->Close(WindowCloseMode::UserControlled, false);
  ASSERT_EQ(closed_.size(), 1u);
  EXPECT_EQ(closed_[0].mode, WindowCloseMode::UserControlled);
  EXPECT_FALSE(closed_[0].animated);
  EXPECT_TRUE(closed_[0].hiddenWhenReported);
  EXPECT_FALSE(a_->isOpen());

  a_->Close(WindowCloseMode::UserControlled, false);
  EXPECT_EQ(closed_.size(), 1u) << "a closed window does not close again";
}

TEST_F(WindowDirectoryTest, AnAnimatedCloseReportsWhenItsFadeEndsEvenWhilePaused) {
  Open("A", WindowOpenMode::Overlay, false, true);
  auto* group = a_->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(group->alpha(), 1.f) << "faded in";

  // With the time scale at zero the fade has to run on unscaled time, or the half second below
  // would never finish it. Until then the window is closing: no longer open, still active and not
  // yet reported.
  world().time().SetTimeScale(0.f);
  a_->Close(WindowCloseMode::UserControlled, true);
  EXPECT_FALSE(a_->isOpen());
  EXPECT_TRUE(a_->closing());
  EXPECT_TRUE(a_->gameObject().activeSelf());
  EXPECT_FALSE(group->blocksRaycasts()) << "a window fading out takes no presses";
  EXPECT_TRUE(closed_.empty());

  StepSeconds(0.5f);
  ASSERT_EQ(closed_.size(), 1u);
  EXPECT_TRUE(closed_[0].animated);
  EXPECT_TRUE(closed_[0].hiddenWhenReported);
  EXPECT_FALSE(a_->closing());
}

// The second Open cuts the running fade short and reports that close, still marked as animated,
// before the window opens anew. Stepping past the old fade's length then shows that no leftover of
// it hides the window or reports a second time.
TEST_F(WindowDirectoryTest, ReopeningAWindowThatFadesOutFinishesItsCloseFirst) {
  Open("A");
  a_->Close(WindowCloseMode::UserControlled, true);
  ASSERT_TRUE(Open("A").opened);
  ASSERT_EQ(closed_.size(), 1u);
  EXPECT_TRUE(closed_[0].animated);
  StepSeconds(0.5f);
  EXPECT_TRUE(a_->isOpen());
  EXPECT_TRUE(a_->gameObject().activeSelf()) << "the old fade did not hide the reopened window";
  EXPECT_EQ(closed_.size(), 1u);
}

TEST_F(WindowDirectoryTest, CloseAllClosesTopmostFirstWithoutAnimationAndEndsFades) {
  RecordingWindow* c = MakeWindow("C");
  c->closed.Subscribe([this](Window& w, WindowCloseMode m, bool animated) {
    // The last field is a fixed true, not a reading of the object, so hiddenWhenReported means
    // nothing in C's records.
    closed_.push_back({w.id(), m, animated, true});
  });
  Open("C");
  Open("A", WindowOpenMode::Overlay, true);
  Open("B");
  // C is now fading and no longer open. The call below therefore closes the open windows first, B
  // and then A by latest opening, and ends C's fade last, although C was opened before both.
  c->Close(WindowCloseMode::UserControlled, true);

  windows().CloseAllWindows();

  ASSERT_EQ(closed_.size(), 3u);
  EXPECT_EQ(closed_[0].window, "B");
  EXPECT_EQ(closed_[1].window, "A");
  EXPECT_FALSE(closed_[1].animated);
  EXPECT_EQ(closed_[1].mode, WindowCloseMode::NotUserControlled);
  EXPECT_EQ(closed_[2].window, "C");
  EXPECT_TRUE(closed_[2].animated) << "the fade that was under way ends now";
  EXPECT_TRUE(windows().openWindows().empty());
  EXPECT_EQ(windows().topmostWindow(), nullptr);
}

TEST_F(WindowDirectoryTest, TheBackKeyClosesStackedWindowsFirstThenOthersThenExits) {
  int exits = 0;
  windows().SetExitBehaviour([&exits] { ++exits; });
  Open("A", WindowOpenMode::Overlay, true);
  Open("B", WindowOpenMode::Overlay, false);
  // B was opened later, but A is the stacked one, so A counts as topmost and takes the first
  // press.
  EXPECT_EQ(windows().topmostWindow(), a_);

  input().TapKey(Key::Escape);
  Step();
  EXPECT_FALSE(a_->isOpen());
  EXPECT_TRUE(b_->isOpen());
  StepSeconds(0.5f);
  ASSERT_EQ(closed_.size(), 1u);
  EXPECT_EQ(closed_[0].window, "A");
  EXPECT_EQ(closed_[0].mode, WindowCloseMode::UserControlled);
  EXPECT_TRUE(closed_[0].animated);

  input().TapKey(Key::Escape);
  Step();
  EXPECT_FALSE(b_->isOpen());
  // B is already closed but still fading. This press must be swallowed: were it judged by open
  // windows alone, none would be left and the exit behaviour would run.
  input().TapKey(Key::Escape);
  Step(2);
  EXPECT_EQ(exits, 0) << "a press while the last window fades out does not leave the game";

  StepSeconds(0.5f);
  input().TapKey(Key::Escape);
  Step();
  EXPECT_EQ(exits, 1);
}

TEST_F(WindowDirectoryTest, TheBackKeySwitchedOffDoesNothing) {
  Open("A", WindowOpenMode::Overlay, true);
  windows().SetBackKeyEnabled(false);
  input().TapKey(Key::Escape);
  StepSeconds(0.5f);
  EXPECT_TRUE(a_->isOpen());
  // The result tells whether the press was used: false while the key is switched off, true when a
  // window was closed, and true as well when the exit behaviour ran, as the next test shows.
  EXPECT_FALSE(windows().HandleBackKey());
  windows().SetBackKeyEnabled(true);
  EXPECT_TRUE(windows().HandleBackKey());
  EXPECT_FALSE(a_->isOpen());
}

TEST_F(WindowDirectoryTest, TheDefaultExitBehaviourQuits) {
  EXPECT_TRUE(windows().HandleBackKey());
  EXPECT_TRUE(world().app().quitRequested());
}

TEST_F(WindowDirectoryTest, AnOpeningPlaysTheWindowSoundOnlyWhenAsked) {
  ui().windowOpenSound = Clip("whoosh");
  b_->openSound = Clip("fanfare");
  // This silent opening must add nothing to the played list. A is then closed so that it can open
  // again with sound and play the UI's "whoosh", while B plays its own "fanfare" in place of it.
  Open("A", WindowOpenMode::Overlay, false, false, false);
  a_->Close(WindowCloseMode::UserControlled, false);
  Open("A", WindowOpenMode::Overlay, false, false, true);
  Open("B", WindowOpenMode::Overlay, false, false, true);
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"whoosh", "fanfare"}));
}

}  // namespace
}  // namespace engine::testing
