/*
 * Feeds touches to a Controller frame by frame and checks its enter, anchor, drag and release
 * callbacks, the finger it follows and the swipe amplitude. The fixture subscribes to the static
 * callbacks and writes each call as a line such as "drag 0.5 0.75" into one list, so the order
 * across callbacks is checked too. Frame sends touches and runs a frame; Take empties the list, so
 * a comparison covers the calls since the last Take. Touches count only after
 * GameManager::OnGameStart has been invoked, so the touch tests invoke it first. Positions are
 * fractions of the screen, going in and coming out.
 */
#include "kit/touch/Controller.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "kit/game/GameManager.h"
#include "kit/save/SaveManager.h"
#include "platform/events/ScopedSubscription.h"
#include "platform/render/Camera.h"
#include "platform/loop/Loop.h"
#include "tests/support/SceneFixture.h"

namespace ZIDIV {
namespace {

using engine::TouchPhase;
using engine::Vector2;

// A 1080 x 1920 screen: the banner strip is the lowest 206 pixels.
class ControllerTest : public testing_support::SceneFixture {
 protected:
  ControllerTest() {
    SaveManager::saveContainer = SaveContainer{};
    world().screen().SetSize(1080, 1920);
    auto* camera = Make("Main Camera")->AddComponent<engine::Camera>();
    controller = Make("Controller")->AddComponent<Controller>();
    controller->mainCamera = camera;
    Record(Controller::OnTouchEnter, "enter");
    Record(Controller::OnTouchDrag, "drag");
    Record(Controller::OnTouchRelease, "release");
    Record(Controller::OnStartPosChanged, "anchor");
    // One frame lets the controller set itself up: its position history, for one, stays empty
    // until a frame has run.
    Step();
  }
  ~ControllerTest() override { SaveManager::saveContainer = SaveContainer{}; }

  void Record(engine::Callback<Vector2>& event, std::string label) {
    subscriptions_.push_back(event.SubscribeScoped([this, label](Vector2 v) {
      std::ostringstream line;
      // The stream prints six significant digits, which hides the float error of going to pixels
      // and back: 0.9 comes out as "0.9".
      line << label << " " << v.x << " " << v.y;
      events.push_back(line.str());
    }));
  }
  // One frame with these touches, given in fractions of the screen.
  struct Finger {
    int id;
    float x, y;
    TouchPhase phase;
  };
  void Frame(std::vector<Finger> fingers) {
    std::vector<engine::Touch> touches;
    // The input takes pixels, so 0.25, 0.5 becomes 270, 960 on this screen.
    for (const Finger& f : fingers) touches.push_back({f.id, {f.x * 1080.f, f.y * 1920.f}, {}, f.phase});
    input().SetTouches(std::move(touches));
    Step();
  }
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  Controller* controller = nullptr;
  std::vector<std::string> events;
  // Declared after events, so it is destroyed first: the handlers write into events and must be
  // gone before it is.
  std::vector<engine::ScopedSubscription> subscriptions_;
};

using Events = std::vector<std::string>;

TEST_F(ControllerTest, TouchesCountOnlyFromAGameStartAndOnlyWhenTheyBeginAfterIt) {
  Frame({{0, 0.5f, 0.5f, TouchPhase::Began}});
  Frame({{0, 0.6f, 0.5f, TouchPhase::Moved}});
  EXPECT_TRUE(Take().empty());
  GameManager::OnGameStart.Invoke();
  Frame({{0, 0.7f, 0.5f, TouchPhase::Moved}});  // the finger that started the game
  Frame({{0, 0.7f, 0.5f, TouchPhase::Ended}});
  EXPECT_TRUE(Take().empty());
  // An id other than 0 shows that the finger is followed by its id and not by its place in the
  // list.
  Frame({{3, 0.25f, 0.5f, TouchPhase::Began}});
  Frame({{3, 0.5f, 0.75f, TouchPhase::Moved}});
  // A resting finger still reports a drag each frame. The anchor is already under it, so no second
  // anchor line follows.
  Frame({{3, 0.5f, 0.75f, TouchPhase::Stationary}});
  Frame({{3, 0.9f, 0.9f, TouchPhase::Ended}});  // the release reports the last accepted position
  EXPECT_EQ(Take(), (Events{"enter 0.25 0.5", "anchor 0.5 0.75", "drag 0.5 0.75", "drag 0.5 0.75",
                            "release 0.5 0.75"}));
  // -1 means that no finger is followed.
  EXPECT_EQ(controller->fingerID, -1);
  EXPECT_FALSE(controller->isInputStarted);
}

TEST_F(ControllerTest, ATouchThatBeginsInTheBannerStripIsIgnoredUnlessAdsAreRemoved) {
  struct Case {
    bool noads;
    float pixelY;
    bool tracked;
  };
  // Pixel 205 is still in the strip and 206 is the first row above it. With noads set there is no
  // strip, down to pixel 0.
  const Case cases[] = {
      {false, 100, false}, {false, 205, false}, {false, 206, true}, {true, 100, true}, {true, 0, true},
  };
  GameManager::OnGameStart.Invoke();
  for (const Case& c : cases) {
    SaveManager::saveContainer.noads = c.noads;
    Frame({{1, 0.5f, c.pixelY / 1920.f, TouchPhase::Began}});
    Frame({{1, 0.5f, 0.5f, TouchPhase::Moved}});  // moving up later does not help
    // Ends the touch so that the next case can begin with the same id.
    Frame({{1, 0.5f, 0.5f, TouchPhase::Ended}});
    EXPECT_EQ(!Take().empty(), c.tracked) << "noads " << c.noads << ", y " << c.pixelY;
  }
}

TEST_F(ControllerTest, AFingerInTheStripDragsNothingButItsReleaseStillCounts) {
  GameManager::OnGameStart.Invoke();
  Frame({{0, 0.5f, 0.5f, TouchPhase::Began}});
  // 0.05 of 1920 is pixel 96, inside the strip: neither an anchor nor a drag comes of it.
  Frame({{0, 0.5f, 0.05f, TouchPhase::Moved}});
  Frame({{0, 0.5f, 0.05f, TouchPhase::Stationary}});
  EXPECT_EQ(Take(), (Events{"enter 0.5 0.5"}));
  Frame({{0, 0.5f, 0.25f, TouchPhase::Moved}});
  Frame({{0, 0.5f, 0.05f, TouchPhase::Moved}});
  // The finger lifts inside the strip, so the release carries 0.5 0.25, the last position above
  // it.
  Frame({{0, 0.5f, 0.05f, TouchPhase::Ended}});
  EXPECT_EQ(Take(), (Events{"anchor 0.5 0.25", "drag 0.5 0.25", "release 0.5 0.25"}));
}

TEST_F(ControllerTest, TheAnchorTrailsTheFingerAtTheLongestAllowedDistance) {
  struct Case {
    float maxDistance;
    Events expected;
  };
  // The finger moves 0.4 up, from 0.5 to 0.9. With a limit of 0.2 the anchor is pulled to 0.9 -
  // 0.2 = 0.7; with 0.5 the finger is still within reach and the anchor stays. Zero or less puts
  // the anchor right under the finger.
  const Case cases[] = {
      {0.2f, {"enter 0.5 0.5", "anchor 0.5 0.7", "drag 0.5 0.9"}},
      {0.5f, {"enter 0.5 0.5", "drag 0.5 0.9"}},
      {0.f, {"enter 0.5 0.5", "anchor 0.5 0.9", "drag 0.5 0.9"}},
      {-1.f, {"enter 0.5 0.5", "anchor 0.5 0.9", "drag 0.5 0.9"}},
  };
  GameManager::OnGameStart.Invoke();
  for (const Case& c : cases) {
    controller->maxDistanceStartToDrag = c.maxDistance;
    Frame({{0, 0.5f, 0.5f, TouchPhase::Began}});
    Frame({{0, 0.5f, 0.9f, TouchPhase::Moved}});
    EXPECT_EQ(Take(), c.expected) << c.maxDistance;
    Frame({{0, 0.5f, 0.9f, TouchPhase::Ended}});
    // Drops the release line, which would otherwise head the next case's list.
    Take();
  }
}

TEST_F(ControllerTest, ASecondFingerIsIgnoredUntilItTouchesAgain) {
  GameManager::OnGameStart.Invoke();
  Frame({{0, 0.5f, 0.5f, TouchPhase::Began}});
  Frame({{0, 0.5f, 0.5f, TouchPhase::Stationary}, {1, 0.25f, 0.25f, TouchPhase::Began}});
  // Lifting the followed finger does not hand over to the one still down: finger 1 began while
  // another was held, and a Moved cannot start a touch.
  Frame({{0, 0.5f, 0.5f, TouchPhase::Ended}, {1, 0.25f, 0.3f, TouchPhase::Moved}});
  Frame({{1, 0.25f, 0.35f, TouchPhase::Moved}});
  Frame({{1, 0.25f, 0.35f, TouchPhase::Ended}});
  // The single drag comes from finger 0 resting in the second frame.
  EXPECT_EQ(Take(), (Events{"enter 0.5 0.5", "drag 0.5 0.5", "release 0.5 0.5"}));
  Frame({{1, 0.25f, 0.25f, TouchPhase::Began}});
  EXPECT_EQ(Take(), (Events{"enter 0.25 0.25"}));
}

TEST_F(ControllerTest, AGameEndReleasesTheHeldFingerAndSilencesIt) {
  GameManager::OnGameStart.Invoke();
  Frame({{0, 0.5f, 0.5f, TouchPhase::Began}});
  Frame({{0, 0.5f, 0.75f, TouchPhase::Moved}});
  Take();
  GameManager::OnGameEnd.Invoke(true);
  // No frame has run since the game end, so the release is raised inside the Invoke itself.
  EXPECT_EQ(Take(), (Events{"release 0.5 0.75"}));
  EXPECT_FALSE(controller->isInputEnabled);
  Frame({{0, 0.5f, 0.8f, TouchPhase::Moved}});
  Frame({{0, 0.5f, 0.8f, TouchPhase::Ended}});
  // A fresh touch is refused too, because the game end has switched input off.
  Frame({{2, 0.5f, 0.8f, TouchPhase::Began}});
  EXPECT_TRUE(Take().empty());
}

TEST_F(ControllerTest, ToggleInputReleasesATrackedTouchAndForgetsTheFinger) {
  GameManager::OnGameStart.Invoke();
  Frame({{0, 0.5f, 0.5f, TouchPhase::Began}});
  // Even switching input on drops the held touch, with its release.
  controller->ToggleInput(true);
  EXPECT_EQ(Take(), (Events{"enter 0.5 0.5", "release 0.5 0.5"}));
  EXPECT_EQ(controller->fingerID, -1);
  EXPECT_TRUE(controller->isInputEnabled);
  controller->ToggleInput(false);  // nothing tracked: nothing released
  EXPECT_TRUE(Take().empty());
}

TEST_F(ControllerTest, ACanceledTouchKeepsTheFingerAndTheSameIdDragsOn) {
  GameManager::OnGameStart.Invoke();
  Frame({{4, 0.5f, 0.5f, TouchPhase::Began}});
  Frame({{4, 0.5f, 0.5f, TouchPhase::Canceled}});
  Frame({});
  // fingerID is still 4 after the cancel, so this Began is no new touch: it raises neither an
  // enter nor a release. The next move drags as if nothing had happened.
  Frame({{4, 0.5f, 0.6f, TouchPhase::Began}});
  Frame({{4, 0.5f, 0.7f, TouchPhase::Moved}});
  EXPECT_EQ(Take(), (Events{"enter 0.5 0.5", "anchor 0.5 0.7", "drag 0.5 0.7"}));
  EXPECT_EQ(controller->fingerID, 4);
}

TEST_F(ControllerTest, TheAmplitudeLooksBackDurationSwipeWorthOfDragFrames) {
  ASSERT_EQ(controller->currentMousePos.size(), 60u);
  GameManager::OnGameStart.Invoke();
  Frame({{0, 0.f, 0.5f, TouchPhase::Began}});
  EXPECT_EQ(controller->GetMouseAmplitude(), Vector2{});
  // Each frame moves x by 0.01, so the amplitude divided by 0.01 is the number of frames looked
  // back. From 0.20, 15 frames back is 0.05, which leaves 0.15.
  for (int i = 1; i <= 20; ++i) Frame({{0, 0.01f * static_cast<float>(i), 0.5f, TouchPhase::Moved}});
  // 0.25 s at 60 frames a second: 15 drag frames back.
  const Vector2 amplitude = controller->GetMouseAmplitude();
  EXPECT_NEAR(amplitude.x, 0.15f, 1e-5f);
  EXPECT_NEAR(amplitude.y, 0.f, 1e-6f);
  controller->durationSwipe = 10.f;  // beyond the history: its oldest entry
  // Ten seconds would be 600 frames in a history of 60 entries. Its oldest entry has x = 0, so the
  // whole 0.20 comes back.
  EXPECT_NEAR(controller->GetMouseAmplitude().x, 0.20f, 1e-5f);
}

TEST_F(ControllerTest, TheAmplitudesFrameCountIsSinglePrecisionAndRoundsHalvesToEven) {
  GameManager::OnGameStart.Invoke();
  Frame({{0, 0.f, 0.5f, TouchPhase::Began}});
  for (int i = 1; i <= 20; ++i) Frame({{0, 0.01f * static_cast<float>(i), 0.5f, TouchPhase::Moved}});
  // One frame of 0.02 s: (1 / 0.02f) x 0.25 is 12.5 in floats, and 12 frames back, not 13.
  input().SetTouches({{0, {0.21f * 1080.f, 0.5f * 1920.f}, {}, TouchPhase::Moved}});
  // The loop is driven directly because this one frame must have a length of its own.
  engine::Loop(world()).Frame(0.02f);
  ASSERT_FLOAT_EQ(world().time().deltaTime(), 0.02f);
  // Twelve frames before 0.21 lies 0.09, hence 0.12. In doubles 0.02f is a little under 0.02, the
  // product lands just above 12.5 and rounds to 13, which would give 0.13.
  EXPECT_NEAR(controller->GetMouseAmplitude().x, 0.12f, 1e-5f);
}

class ControllerHistoryTest : public testing_support::SceneFixture,
                              public ::testing::WithParamInterface<std::pair<int, std::size_t>> {};

TEST_P(ControllerHistoryTest, HoldsOneSecondOfFramesAndSixtyWithoutAPositiveTarget) {
  // Must come before the controller's first frame, since that is when the history gets its size.
  world().app().SetTargetFrameRate(GetParam().first);
  auto* controller = Make("Controller")->AddComponent<Controller>();
  EXPECT_TRUE(controller->currentMousePos.empty());
  Step();
  EXPECT_EQ(controller->currentMousePos.size(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(TargetFrameRates, ControllerHistoryTest,
                         ::testing::Values(std::pair<int, std::size_t>{30, 30}, std::pair<int, std::size_t>{120, 120},
                                           std::pair<int, std::size_t>{-1, 60}, std::pair<int, std::size_t>{0, 60}));

}  // namespace
}  // namespace ZIDIV
