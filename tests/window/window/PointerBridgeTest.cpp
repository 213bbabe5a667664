/*
 * Drives the pointer bridge with mouse-like events and checks what game code would read from the
 * input: pointer flags and a single touch. Events given to the bridge take effect through Feed,
 * and BeginFrame then latches them for the frame, so the assertions come after a complete Frame
 * call. Input and bridge keep their state between the frames of one test.
 */
#include "platform/window/backend/PointerBridge.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace engine {
namespace {

// One frame as the window backend runs it: events, then the feed, then the latch.
class PointerBridgeTest : public ::testing::Test {
 protected:
  // The callable runs at once, inside the call, so the tests can capture by reference.
  template <class Events>
  void Frame(Events events) {
    events();
    bridge_.Feed(input_);
    input_.BeginFrame();
  }
  void Frame() {
    Frame([] {});
  }
  // Needs a touch in the current frame; an ended touch is still readable in the frame in which it
  // ends.
  TouchPhase phase() const { return input_.GetTouch(0).phase; }

  Input input_;
  PointerBridge bridge_;
};

TEST_F(PointerBridgeTest, PressDragReleaseIsPointerZeroAndFingerZero) {
  Frame([&] {
    bridge_.Move(input_, {100, 200});
    bridge_.Press(input_);
  });
  EXPECT_TRUE(input_.pointerDown());
  EXPECT_EQ(input_.pointerPosition(), (Vector2{100, 200}));
  ASSERT_EQ(input_.touchCount(), 1);
  EXPECT_EQ(input_.GetTouch(0).fingerId, 0);
  EXPECT_EQ(phase(), TouchPhase::Began);

  Frame([&] { bridge_.Move(input_, {130, 180}); });
  EXPECT_TRUE(input_.pointerHeld());
  EXPECT_EQ(phase(), TouchPhase::Moved);
  // The change since the last frame: 130 - 100 = 30 and 180 - 200 = -20.
  EXPECT_EQ(input_.GetTouch(0).deltaPosition, (Vector2{30, -20}));

  Frame();
  EXPECT_EQ(phase(), TouchPhase::Stationary);

  Frame([&] { bridge_.Release(input_); });
  EXPECT_TRUE(input_.pointerUp());
  EXPECT_EQ(phase(), TouchPhase::Ended);

  // The ended touch lasts exactly one frame, and this one finds it gone.
  Frame();
  EXPECT_EQ(input_.touchCount(), 0);
  EXPECT_FALSE(input_.pointerHeld());
}

TEST_F(PointerBridgeTest, AClickBetweenTwoFramesBeginsInOneAndEndsInTheNext) {
  // Both events arrive before a single feed. Were they applied together, the button would look
  // untouched, so the release has to wait for the next frame.
  Frame([&] {
    bridge_.Press(input_);
    bridge_.Release(input_);
  });
  EXPECT_TRUE(input_.pointerDown());
  EXPECT_EQ(phase(), TouchPhase::Began);
  Frame();
  EXPECT_TRUE(input_.pointerUp());
  EXPECT_EQ(phase(), TouchPhase::Ended);
  Frame();
  EXPECT_EQ(input_.touchCount(), 0);
}

TEST_F(PointerBridgeTest, ALiftAndPressBetweenFramesEndsTheTouchThenBeginsAnother) {
  Frame([&] { bridge_.Press(input_); });
  // The finger is already down here. Looking only at the final state would show an unbroken hold,
  // so the end and the new beginning are expected in separate frames.
  Frame([&] {
    bridge_.Release(input_);
    bridge_.Press(input_);
  });
  EXPECT_EQ(phase(), TouchPhase::Ended);
  Frame();
  EXPECT_EQ(phase(), TouchPhase::Began);
}

TEST_F(PointerBridgeTest, MovingWithoutAPressTouchesNothing) {
  Frame([&] { bridge_.Move(input_, {10, 10}); });
  EXPECT_EQ(input_.touchCount(), 0);
  EXPECT_FALSE(input_.pointerHeld());
  EXPECT_EQ(input_.pointerPosition(), (Vector2{10, 10}));
  // A release with no press before it must not be reported as a pointer going up.
  Frame([&] { bridge_.Release(input_); });
  EXPECT_FALSE(input_.pointerUp());
}

}  // namespace
}  // namespace engine
