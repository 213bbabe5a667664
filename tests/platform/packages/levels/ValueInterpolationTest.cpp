/*
 * Runs a float interpolation as a routine on a live behaviour and checks the values it hands to
 * its setter. Start launches the routine, the setter appends each value to values_, and the tests
 * step the world and read that history back.
 */
#include "platform/packages/levels/ValueInterpolation.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "tests/support/SceneFixture.h"

namespace engine {
namespace {

class ValueInterpolationTest : public testing_support::SceneFixture {
 protected:
  void Start(float from, float to, float duration) {
    auto* owner = Make("owner")->AddComponent<Behaviour>();
    owner->StartRoutine(InterpolateValue<float>(
        world(), from, to, duration, [](const float& a, const float& b, float t) { return Mathf::Lerp(a, b, t); },
        [this](const float& v) { values_.push_back(v); }));
  }
  std::vector<float> values_;
};

TEST_F(ValueInterpolationTest, GoesFromStartToEndOverTheDurationAndEndsExactlyOnTheEnd) {
  Start(5.f, 0.f, 0.5f);
  // One entry before any step shows that the routine already runs inside StartRoutine.
  ASSERT_EQ(values_.size(), 1u);
  EXPECT_FLOAT_EQ(values_[0], 5.f) << "the start value is set at once";
  StepSeconds(0.25f);
  EXPECT_NEAR(values_.back(), 2.5f, 0.01f);
  StepSeconds(0.25f);
  EXPECT_EQ(values_.back(), 0.f);
  const std::size_t count = values_.size();
  Step(5);
  EXPECT_EQ(values_.size(), count) << "and then stops";
}

TEST_F(ValueInterpolationTest, ATimeScaleOfZeroHoldsIt) {
  Start(0.f, 1.f, 0.5f);
  Step(3);
  const float held = values_.back();
  world().time().SetTimeScale(0.f);
  Step(60);
  // The setter may still be called while time is held, so the last value is compared and not the
  // count.
  EXPECT_EQ(values_.back(), held);
  world().time().SetTimeScale(1.f);
  StepSeconds(0.5f);
  EXPECT_EQ(values_.back(), 1.f);
}

TEST_F(ValueInterpolationTest, AZeroDurationSetsTheEndAtOnce) {
  Start(3.f, 7.f, 0.f);
  EXPECT_EQ(values_, (std::vector<float>{7.f}));
}

}  // namespace
}  // namespace engine
