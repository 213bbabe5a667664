/*
 * Checks a component that blinks a text by writing its alpha every frame from a curve. MakeBlink
 * attaches it to either, both or neither of two texts, and the tests step the clock and read the
 * text colour or the component's own colour. A curve with a single key holds one value at all
 * times, which lets most tests fix the input and ignore the clock.
 */
#include "kit/presentation/UIIdleAnimation.h"

#include <gtest/gtest.h>

#include "tests/support/SceneFixture.h"

namespace ZIDIV {
namespace {

class UIIdleAnimationTest : public testing_support::SceneFixture {
 protected:
  UIIdleAnimation& MakeBlink(engine::Text* plain, engine::Text* tmp, engine::AnimationCurve curve) {
    engine::World::ConstructionScope scope(world());
    auto* blink = Make("Blink")->AddComponent<UIIdleAnimation>();
    blink->textToBlink = plain;
    blink->TMProTextToBlink = tmp;
    blink->curve = std::move(curve);
    return *blink;
  }
  engine::Text& MakeText(engine::Color color) {
    auto* text = Make("Text")->AddComponent<engine::Text>();
    text->SetColor(color);
    return *text;
  }
};

TEST_F(UIIdleAnimationTest, AlphaIsATriangleWaveOfTheCurveValue) {
  // The wave rises from 0 to 1 and falls back over 2 units. So 1.5 is halfway down and gives 0.5,
  // 3 is one period after 1 and gives 1, and -0.5 mirrors 0.5.
  const struct {
    float v, alpha;
  } cases[] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {1.5f, 0.5f}, {2, 0}, {3, 1}, {-0.5f, 0.5f}};
  for (const auto& c : cases) {
    engine::Text& text = MakeText({0.2f, 0.4f, 0.6f, 1});
    MakeBlink(&text, nullptr, engine::AnimationCurve{{0, c.v}});
    Step();
    EXPECT_FLOAT_EQ(text.color().a, c.alpha) << c.v;
    // Green must stay as it was, since only the alpha may change.
    EXPECT_FLOAT_EQ(text.color().g, 0.4f);
  }
}

TEST_F(UIIdleAnimationTest, FollowsTheCurveAlongTheGameClock) {
  engine::Text& text = MakeText(engine::Color::white());
  MakeBlink(&text, nullptr, engine::AnimationCurve::Linear(0, 0, 10, 10));  // v = t
  StepSeconds(0.5f);
  // The tolerance is a little over one frame, 1/60 s or about 0.017, because v equals the time.
  EXPECT_NEAR(text.color().a, 0.5f, 0.02f);
  StepSeconds(0.5f);
  EXPECT_NEAR(text.color().a, 1.f, 0.02f);
}

TEST_F(UIIdleAnimationTest, ThePlainTextWinsAndKeepsItsCreationColour) {
  engine::Text& plain = MakeText({1, 0, 0, 1});
  engine::Text& tmp = MakeText({0, 1, 0, 1});
  UIIdleAnimation& blink = MakeBlink(&plain, &tmp, engine::AnimationCurve{{0, 1}});
  Step();
  // A colour set from outside lasts until the next frame, which writes back the red kept from
  // creation, with the alpha 1 that the curve gives.
  plain.SetColor({0, 0, 1, 0.3f});
  Step();
  EXPECT_EQ(plain.color(), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(tmp.color(), (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(blink.color(), (engine::Color{1, 0, 0, 1}));
}

TEST_F(UIIdleAnimationTest, FallsBackToTheTextRendererTextAndToNoTextAtAll) {
  engine::Text& tmp = MakeText({0, 1, 0, 1});
  MakeBlink(nullptr, &tmp, engine::AnimationCurve{{0, 0.5f}});
  UIIdleAnimation& alone = MakeBlink(nullptr, nullptr, engine::AnimationCurve{{0, 0.5f}});
  Step();
  EXPECT_FLOAT_EQ(tmp.color().a, 0.5f);
  // Without a text the component still works out an alpha and keeps it in its own colour, over
  // zero channels.
  EXPECT_EQ(alone.color(), (engine::Color{0, 0, 0, 0.5f}));
}

}  // namespace
}  // namespace ZIDIV
