/*
 * Presses, drags and releases a pointer on an on-screen stick and checks the two results: the
 * value published in JoystickData and the local position of the knob. Each simulated move is
 * followed by a frame so that the joystick can react to it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/packages/databank/JoystickData.h"
#include "platform/packages/databank/VirtualJoystick.h"
#include "tests/platform/ui/UiTestScene.h"

namespace engine::testing {
namespace {

// A 200 x 200 pad whose centre is at (200, 200), with a knob as its child.
class VirtualJoystickTest : public UiTestScene {
 protected:
  VirtualJoystickTest() {
    Image* pad = MakeImage("pad", {100, 100, 200, 200});
    RectTransform::Of(pad->gameObject()).SetPivot({0.5f, 0.5f});
    RectTransform::Of(pad->gameObject()).SetAnchoredPosition({200, 200});
    knob_ = Make("knob", &pad->transform());
    joystick_ = pad->gameObject().AddComponent<VirtualJoystick>();
    joystick_->joystickData = data_;
    joystick_->handle = &knob_->transform();
    // With the centre at (200, 200), a press at (250, 200) is 50 / 100 = 0.5 to the right.
    joystick_->range = 100;
  }
  void Drag(Vector2 to) {
    input().MovePointer(to);
    Step();
  }

  std::shared_ptr<JoystickData> data_ = std::make_shared<JoystickData>();
  GameObject* knob_;
  VirtualJoystick* joystick_;
};

TEST_F(VirtualJoystickTest, TheStickFollowsTheFingerAsAFractionOfTheRangeCappedAtOne) {
  Press({250, 200});
  EXPECT_EQ(data_->stick(), (Vector2{0.5f, 0}));
  EXPECT_TRUE(data_->value().held);
  EXPECT_FALSE(input().pointerDown()) << "the press is the joystick's, not the game's";
  // The finger is 300 above the centre, three times the range, so the stick is capped at 1 and the
  // knob stops at 100.
  Drag({200, 500});
  EXPECT_EQ(data_->stick(), (Vector2{0, 1}));
  EXPECT_EQ(knob_->transform().localPosition(), (Vector3{0, 100, 0}));
  Release({200, 500});
  EXPECT_EQ(data_->stick(), Vector2{});
  EXPECT_FALSE(data_->value().held);
  EXPECT_EQ(knob_->transform().localPosition(), Vector3{});
}

TEST_F(VirtualJoystickTest, ADeadZoneReadsAsZeroAndAFloatingStickCentresOnThePress) {
  joystick_->deadZone = 0.2f;
  joystick_->floating = true;
  // A fixed stick would read (-0.5, -0.5) here; a floating one takes the press as its centre and
  // reads zero.
  Press({150, 150});
  EXPECT_EQ(data_->stick(), Vector2{});
  Drag({160, 150});
  EXPECT_EQ(data_->stick(), Vector2{}) << "0.1 is inside the dead zone";
  Drag({150, 100});
  // Outside the dead zone the fraction is not rescaled: 50 / 100 stays 0.5 with a dead zone of
  // 0.2.
  EXPECT_EQ(data_->stick(), (Vector2{0, -0.5f}));
}

TEST_F(VirtualJoystickTest, ASizedKnobStaysWholeOnItsPadWhateverTheFingerDoes) {
  RectTransform::Of(*knob_).SetSizeDelta({90, 90});
  joystick_->floating = true;  // a press off-centre must not carry the knob off either
  Press({280, 200});
  Drag({280, 900});
  EXPECT_EQ(data_->stick(), (Vector2{0, 1}));
  const Rect pad = RectTransform::Of(joystick_->gameObject()).GetPixelRect();
  const Rect knob = RectTransform::Of(*knob_).GetPixelRect();
  EXPECT_GE(knob.xMin(), pad.xMin() - 1e-3f);
  EXPECT_LE(knob.xMax(), pad.xMax() + 1e-3f);
  EXPECT_GE(knob.yMin(), pad.yMin() - 1e-3f);
  EXPECT_LE(knob.yMax(), pad.yMax() + 1e-3f);
  // The pad's half width is 100 and the knob's is 45, which leaves 55 of travel. The stick still
  // reads a full 1, so its value does not depend on the knob's size.
  EXPECT_NEAR(knob_->transform().localPosition().xy().magnitude(), 55, 1e-3f) << "at the pad's rim";
  Release({280, 900});
  EXPECT_EQ(knob_->transform().localPosition(), Vector3{});
}

TEST_F(VirtualJoystickTest, OnAScaledCanvasTheRangeIsInTheCanvasUnits) {
  canvas().SetReferenceResolution({270, 480});  // two pixels a unit on the 540 x 960 screen
  Step();
  // The centre is read after a frame at the new scale, because the fixture's (200, 200) no longer
  // holds in pixels.
  const Vector3 centre = joystick_->transform().position();
  Press({centre.x + 100, centre.y});
  EXPECT_EQ(data_->stick(), (Vector2{0.5f, 0})) << "100 pixels are half of 100 units";
  EXPECT_NEAR(knob_->transform().localPosition().x, 50, 1e-3f) << "the knob moves in the pad's own units";
}

TEST_F(VirtualJoystickTest, GoingAwayWhileHeldLetsGoOfTheStick) {
  Press({150, 200});
  EXPECT_EQ(data_->stick(), (Vector2{-0.5f, 0}));
  // No release and no further frame follow, so deactivation itself must reset the stick and the
  // held flag.
  joystick_->gameObject().SetActive(false);
  EXPECT_EQ(data_->stick(), Vector2{});
  EXPECT_FALSE(data_->value().held);
}

}  // namespace
}  // namespace engine::testing
