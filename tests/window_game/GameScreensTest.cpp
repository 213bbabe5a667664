/*
 * Runs the game in a window, brings it to a given screen and counts pixels of typical colours in
 * the regions where titles, buttons, zombies or counters belong. RunUntil does most of the work:
 * it advances frames until a condition or a limit, then captures one more. The state machine's
 * current state name tells the tests which screen they have reached. The counts are lower bounds,
 * so small changes in drawing do not fail a test, but a missing element does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/runner/GameSession.h"
#include "app/scenes/KitShowcaseBot.h"
#include "platform/scene/SceneManager.h"
#include "platform/app/backend/WindowedApp.h"
#include "platform/packages/fsm/State.h"
#include "platform/packages/fsm/StateMachine.h"
#include "platform/packages/fsm/StateMachineManager.h"
#include "platform/render/backend/FramebufferCapture.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/SceneFixture.h"
#include "tests/window/WindowFixture.h"

namespace {

using engine::CapturedImage;

// The game as a person sees it: the real content and flow in a window on a
// virtual display, frames of 1/60 s, pictures checked for what is on screen.
class GameScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps the tests independent of a sound device, unless the environment already names a
    // driver.
    setenv("ALSOFT_DRIVERS", "null", 0);
    RunnerOptions o;
    o.seed = 5;
    o.dataDir = testing_support::MakeTempDir("screens").string();
    session_ = std::make_unique<GameSession>(o);
    app_ = std::make_unique<engine::WindowedApp>(session_->world());
    std::string error;
    if (!app_->Open(&error)) GTEST_SKIP() << "no window to draw in (" << error << ")";
    engine::testing::PinLoadedLibraries();
    session_->StartFlowOnly();
  }
  void TearDown() override {
    // The app works on the session's world and so must be destroyed before it.
    app_.reset();
    session_.reset();
  }

  // Frames until `done` or the limit; a picture of the last one.
  const CapturedImage& RunUntil(const std::function<bool()>& done, int limit, bool bot = false) {
    // The bot acts before the frame so that its input is part of that frame. The limit ends the
    // loop silently, which is why the tests assert the state afterwards.
    for (int i = 0; i < limit && !done(); ++i) {
      if (bot) session_->ActBot();
      app_->Frame(1.f / 60.f);
    }
    // A request is served by the next frame, so the picture is one frame later than the moment the
    // condition came true. The result refers to the app's last capture, which a later capture may
    // replace.
    app_->RequestCapture();
    app_->Frame(1.f / 60.f);
    return app_->lastCapture();
  }
  std::string State() {
    engine::StateMachine* m = session_->world().FindObjectOfType<engine::StateMachineManager>()
                                  ? session_->world().FindObjectOfType<engine::StateMachineManager>()->machine()
                                  : nullptr;
    return m && m->currentState() ? m->currentState()->name() : "";
  }
  // Pixels near a colour within a rectangle (screen pixels, origin bottom left).
  static int Count(const CapturedImage& image, int x0, int y0, int x1, int y1,
                   const std::function<bool(int, int, int)>& match) {
    int n = 0;
    // The upper bounds are excluded, so 540 is a valid right limit for a picture 540 pixels wide.
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        auto p = image.At(x, y);
        n += match(p[0], p[1], p[2]);
      }
    return n;
  }
  static bool Light(int r, int g, int b) { return r > 200 && g > 200 && b > 180; }
  // Green has to lead both other channels by more than 30: (80, 160, 90) counts, while the pale
  // (200, 220, 180) does not.
  static bool Greenish(int r, int g, int b) { return g > 120 && g > r + 30 && g > b + 30; }
  // The low blue limit keeps white and light grey out.
  static bool Gold(int r, int g, int b) { return r > 200 && g > 160 && b < 120; }

  void Tap(engine::Vector2 at) {
    // Press and release are set in separate frames; set together, the press would be overwritten
    // before a frame could see it.
    session_->world().input().SetPointer(at, true);
    app_->Frame(1.f / 60.f);
    session_->world().input().SetPointer(at, false);
    app_->Frame(1.f / 60.f);
  }

  std::unique_ptr<GameSession> session_;
  std::unique_ptr<engine::WindowedApp> app_;
};

TEST_F(GameScreens, TheMenuShowsItsTitleAndButtonsOverTheArena) {
  const CapturedImage& menu = RunUntil([this] { return State() == "Menu"; }, 300);
  ASSERT_EQ(State(), "Menu");
  // A condition that is never true makes RunUntil a plain wait of 45 frames, three quarters of a
  // second.
  const CapturedImage& shown = RunUntil([] { return false; }, 45);  // the loading mask opens
  (void)menu;
  EXPECT_EQ(shown.width, 540);
  EXPECT_GT(Count(shown, 60, 560, 480, 780, Light), 800) << "the title's letters";
  EXPECT_GT(Count(shown, 30, 40, 230, 120, Gold), 4000) << "the shop button";
  EXPECT_GT(Count(shown, 0, 380, 540, 560, Greenish), 100) << "zombies waiting in the arena";
}

TEST_F(GameScreens, PlayStartsWithTheReticleAtTheCentreAndZombiesInView) {
  RunUntil([this] { return State() == "Menu"; }, 300);
  RunUntil([] { return false; }, 45);
  Tap({270, 200});
  const CapturedImage& play = RunUntil([] { return false; }, 2);
  ASSERT_EQ(State(), "InGame");
  // A square of 60 pixels about (270, 480), the centre of the screen.
  EXPECT_GT(Count(play, 240, 450, 300, 510, Light), 40) << "the reticle's ring at the centre";
  EXPECT_GT(Count(play, 0, 300, 540, 600, Greenish), 100) << "zombie colours";
}

TEST_F(GameScreens, TheWinWindowFollowsABotWin) {
  // The bot plays from the first frame on, with at most two minutes of game time, 7200 frames, to
  // reach the win.
  RunUntil([this] { return State() == "Win"; }, 60 * 120, true);
  ASSERT_EQ(State(), "Win");
  const CapturedImage& win = RunUntil([] { return false; }, 30);  // the window fades in
  EXPECT_GT(Count(win, 60, 600, 480, 690, Gold), 500) << "the gold title";
  EXPECT_GT(Count(win, 140, 300, 400, 390, Greenish), 3000) << "the next button";
}

TEST_F(GameScreens, TheKitShowcaseShowsItsCountersAndTheStreamAfterAWin) {
  // Loads the kit scene directly. The loop below is written out because RunUntil can only drive
  // the session's own bot, and this scene has another.
  session_->world().service<engine::SceneManager>().LoadNow("kit");
  KitShowcaseBot bot;
  // About 8.3 seconds of play, a fixed length with no state to wait for; the pixel counts alone
  // decide whether it was enough.
  for (int i = 0; i < 500; ++i) {
    bot.Act(session_->world());
    app_->Frame(1.f / 60.f);
  }
  app_->RequestCapture();
  app_->Frame(1.f / 60.f);
  const CapturedImage& kit = app_->lastCapture();
  EXPECT_GT(Count(kit, 350, 900, 530, 950, Gold), 300) << "the coin counter's coin";
  EXPECT_GT(Count(kit, 20, 200, 350, 580, Light), 1500) << "the stream's comments";
}

}  // namespace
