#include "platform/input/TouchBridge.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace engine {
namespace {

class TouchBridgeTest : public ::testing::Test {
 protected:
  // One frame: the bridge feeds, the input latches.
  void Frame() {
    bridge.Feed(input);
    input.BeginFrame();
  }
  const Touch* Finger(int fingerId) const {
    for (const Touch& t : input.touches())
      if (t.fingerId == fingerId) return &t;
    return nullptr;
  }

  Input input;
  TouchBridge bridge;
};

TEST_F(TouchBridgeTest, ADragBeginsMovesAndEndsAndCarriesPointerZero) {
  EXPECT_FALSE(input.touchSupported());
  bridge.Begin(input, 7001, {100, 200});
  EXPECT_TRUE(input.touchSupported()) << "a real touch says the screen is a touch screen";
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(input.pointerDown());
  EXPECT_EQ(input.pointerPosition(), (Vector2{100, 200}));

  Frame();  // no event: the finger rests
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

  bridge.Move(input, 7001, {130, 190});
  bridge.Move(input, 7001, {160, 180});
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{60, -20}));
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), (Vector2{160, 180}));

  bridge.End(input, 7001, {165, 180});
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).position, (Vector2{165, 180}));
  EXPECT_TRUE(input.pointerUp());
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.pointerHeld());
}

// Events come between frames, any number of them: a whole tap before one frame still counts.
TEST_F(TouchBridgeTest, ATapBetweenTwoFramesBeginsInOneAndEndsInTheNext) {
  bridge.Begin(input, 1, {50, 60});
  bridge.End(input, 1, {50, 60});
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(input.pointerDown());
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(input.pointerUp());
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(TouchBridgeTest, FingersGetTheLowestFreeIdAndOnlyTheFirstDrivesThePointer) {
  bridge.Begin(input, 900, {10, 10});
  bridge.Begin(input, 901, {300, 300});
  Frame();
  ASSERT_NE(Finger(0), nullptr);
  ASSERT_NE(Finger(1), nullptr);
  EXPECT_EQ(Finger(1)->position, (Vector2{300, 300}));
  bridge.Move(input, 901, {320, 300});
  Frame();
  EXPECT_EQ(Finger(1)->phase, TouchPhase::Moved);
  EXPECT_EQ(Finger(0)->phase, TouchPhase::Stationary);
  EXPECT_EQ(input.pointerPosition(), (Vector2{10, 10}));

  bridge.End(input, 900, {10, 10});
  Frame();
  EXPECT_TRUE(input.pointerUp());
  Frame();
  EXPECT_EQ(Finger(0), nullptr);
  // The second finger stays a touch; the pointer waits for all fingers to lift.
  bridge.Move(input, 901, {340, 300});
  bridge.Begin(input, 902, {20, 20});
  Frame();
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_EQ(Finger(0)->phase, TouchPhase::Began);
  EXPECT_EQ(Finger(0)->position, (Vector2{20, 20}));
  EXPECT_EQ(Finger(1)->position, (Vector2{340, 300}));
}

TEST_F(TouchBridgeTest, LosingFocusCancelsEveryFingerAndLetsGoOfThePointer) {
  bridge.Begin(input, 5, {10, 10});
  bridge.Begin(input, 6, {20, 20});
  Frame();
  bridge.CancelAll(input);
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Canceled);
  EXPECT_TRUE(input.pointerUp());
  EXPECT_EQ(bridge.fingersDown(), 0);
  // Late events for the cancelled fingers change nothing.
  bridge.Move(input, 5, {90, 90});
  bridge.End(input, 6, {90, 90});
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

// A phone turns between two frames: what a finger did on the turned screen
// reads in the turned screen's pixels, not in those of the last frame's size.
TEST_F(TouchBridgeTest, TouchesMadeAsTheScreenTurnsArePlacedWithTheSizeTheyWereMadeIn) {
  const Vector2 portrait{360, 640}, landscape{640, 360};  // a page's CSS size
  const Vector2 portraitPixels{720, 1280}, landscapePixels{1280, 720};
  auto frame = [&](Vector2 pixels) {
    bridge.Feed(input, pixels);
    input.BeginFrame();
  };
  bridge.Begin(input, 1, {{90, 160}, portrait});
  frame(portraitPixels);
  EXPECT_EQ(Finger(0)->position, (Vector2{180, 960}));

  // The screen turns; before the next frame the held finger moves and others come and go.
  bridge.Move(input, 1, {{600, 300}, landscape});
  bridge.Begin(input, 2, {{320, 90}, landscape});
  bridge.Begin(input, 3, {{160, 320}, portrait});  // made just before the turn: the same place on the screen
  bridge.End(input, 3, {{160, 320}, portrait});
  frame(landscapePixels);
  EXPECT_EQ(Finger(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(Finger(0)->position, (Vector2{1200, 120}));
  EXPECT_EQ(Finger(0)->deltaPosition, (Vector2{1020, -840}));
  EXPECT_EQ(Finger(1)->position, (Vector2{640, 540}));
  EXPECT_NEAR(Finger(2)->position.x, 1280.f * 160 / 360, 1e-3f);
  EXPECT_NEAR(Finger(2)->position.y, 360.f, 1e-3f);
  EXPECT_EQ(input.pointerPosition(), (Vector2{1200, 120})) << "pointer 0 follows the first finger in the new pixels";

  bridge.End(input, 1, {{640, 0}, landscape});
  frame(landscapePixels);
  EXPECT_TRUE(input.pointerUp());
  EXPECT_EQ(input.pointerPosition(), (Vector2{1280, 720}));
}

}  // namespace
}  // namespace engine
