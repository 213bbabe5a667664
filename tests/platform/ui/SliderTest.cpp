/*
 * Checks that a slider turns a press or drag along its track into a stepped value, keeps that
 * value in its range, and moves the fill and the handle to match. The track runs from x = 100 to
 * 400 for values from 0.5 to 2, and seen_ collects what the change event reports.
 */
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/platform/ui/UiTestScene.h"

namespace engine::testing {
namespace {

class SliderTest : public UiTestScene {
 protected:
  SliderTest() {
    Image* track = MakeImage("track", {100, 400, 300, 40});
    slider_ = track->gameObject().AddComponent<Slider>();
    slider_->SetTargetGraphic(track);
    slider_->SetRange(0.5f, 2.f);
    slider_->SetStep(0.1f);
    slider_->SetValueWithoutNotify(1.f);
    fill_ = &MakeImage("fill", {0, 0, 10, 10}, &track->transform())->rectTransform();
    handle_ = &MakeImage("handle", {0, 0, 30, 50}, &track->transform())->rectTransform();
    handle_->SetPivot({0.5f, 0.5f});
    slider_->SetFillRect(fill_);
    slider_->SetHandleRect(handle_);
    slider_->onValueChanged().AddListener([this](float v) { seen_.push_back(v); });
  }

  Slider* slider_;
  RectTransform* fill_;
  RectTransform* handle_;
  std::vector<float> seen_;
};

TEST_F(SliderTest, PressingAndDraggingSetTheValueAlongTheTrackInSteps) {
  EXPECT_TRUE(seen_.empty()) << "setting without notice raised nothing";
  // 0.5 + 0.5 * 1.5 = 1.25 lies half way between the steps 1.2 and 1.3, and the upper one is
  // taken.
  Press({100 + 300 * 0.5f, 420});  // the middle: 1.25 rounds to a step
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_NEAR(slider_->value(), 1.3f, 1e-4f);
  input().MovePointer({400, 420});
  Step();
  EXPECT_NEAR(slider_->value(), 2.f, 1e-4f);
  input().MovePointer({900, 100});  // far past the end, off the slider: still its drag
  Step();
  EXPECT_NEAR(slider_->value(), 2.f, 1e-4f);
  // The two events are 1.3 and 2; the drag to x = 900 is held at 2 again.
  EXPECT_EQ(seen_.size(), 2u) << "no change, no event";
  // x = 20 is left of the track and would give 0.5 if the place of the release counted.
  Release({20, 420});
  EXPECT_NEAR(slider_->value(), 2.f, 1e-4f) << "the release itself sets nothing";

  const Rect fill = fill_->GetPixelRect();
  EXPECT_EQ(fill, (Rect{100, 400, 300, 40})) << "full at the maximum";
  EXPECT_NEAR(handle_->GetPixelRect().center().x, 400, 1e-3f);
}

TEST_F(SliderTest, ValuesStayInTheRangeAndNonsenseIsIgnored) {
  slider_->SetValue(-3.f);
  EXPECT_FLOAT_EQ(slider_->value(), 0.5f);
  EXPECT_NEAR(handle_->GetPixelRect().center().x, 100, 1e-3f);
  EXPECT_EQ(fill_->GetPixelRect().width, 0);
  // NaN compares false with both ends of the range, so a plain clamp would let it through.
  slider_->SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider_->value(), 0.5f);
  // 3 to 1 becomes 1 to 3, and the value goes from 0.5 up to 1 without an event.
  slider_->SetRange(3.f, 1.f);  // turned round, and the value moves inside
  EXPECT_FLOAT_EQ(slider_->minValue(), 1.f);
  EXPECT_FLOAT_EQ(slider_->value(), 1.f);
  EXPECT_EQ(seen_, (std::vector<float>{0.5f})) << "only the first set changed the value through SetValue";

  slider_->SetInteractable(false);
  // The right end of the track would give 3 if the press counted.
  Press({400, 420});
  Release({400, 420});
  EXPECT_FLOAT_EQ(slider_->value(), 1.f) << "a slider that is not interactable keeps its value";
}

}  // namespace
}  // namespace engine::testing
