/*
 * Checks that capturing a press hides it from the normal pointer readings through its release,
 * while the raw readings still show it and the next press gets through.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace engine {
namespace {

struct Reading {
  bool down, held, up;
  friend bool operator==(const Reading&, const Reading&) = default;
};

Reading Game(const Input& in) { return {in.pointerDown(), in.pointerHeld(), in.pointerUp()}; }
Reading Raw(const Input& in) { return {in.pointerRawDown(), in.pointerRawHeld(), in.pointerRawUp()}; }

TEST(PointerCapture, HidesTheCapturedPressUntilItEndsAndNotTheNext) {
  Input in;
  in.PressPointer();
  in.BeginFrame();
  // Called after BeginFrame, once the press is latched; it changes the readings of the current
  // frame at once.
  in.CapturePointer();
  EXPECT_EQ(Game(in), (Reading{false, false, false}));
  EXPECT_EQ(Raw(in), (Reading{true, true, false}));

  in.BeginFrame();
  EXPECT_EQ(Game(in), (Reading{false, false, false})) << "held, still captured";
  in.ReleasePointer();
  in.BeginFrame();
  EXPECT_EQ(Game(in), (Reading{false, false, false})) << "its release is captured too";
  EXPECT_EQ(Raw(in), (Reading{false, false, true}));

  in.PressPointer();
  in.BeginFrame();
  EXPECT_EQ(Game(in), (Reading{true, true, false}));
  EXPECT_FALSE(in.pointerCaptured());
}

TEST(PointerCapture, ATapBetweenFramesIsCapturedWhole) {
  Input in;
  in.PressPointer();
  in.ReleasePointer();
  in.BeginFrame();
  in.CapturePointer();
  EXPECT_EQ(Game(in), (Reading{false, false, false}));
  // The tap's release was put off to this frame, so the capture must last through it; it is over
  // one frame later.
  in.BeginFrame();
  EXPECT_EQ(Raw(in), (Reading{false, false, true}));
  EXPECT_EQ(Game(in), (Reading{false, false, false}));
  in.BeginFrame();
  EXPECT_FALSE(in.pointerCaptured());
}

TEST(PointerCapture, CapturingWithNoPressDoesNothing) {
  Input in;
  in.BeginFrame();
  // With no press to hide, the capture must not wait for one, or the press below would be
  // swallowed.
  in.CapturePointer();
  EXPECT_FALSE(in.pointerCaptured());
  in.PressPointer();
  in.BeginFrame();
  EXPECT_TRUE(in.pointerDown());
}

}  // namespace
}  // namespace engine
