#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "tests/platform/ui/UiTestScene.h"

namespace engine::testing {
namespace {

class RectTransformTest : public UiTestScene {};

TEST_F(RectTransformTest, RootCanvasFillsTheScreenAndFollowsItsSize) {
  EXPECT_EQ(canvas().rectTransform().GetPixelRect(), (Rect{0, 0, 540, 960}));
  world().screen().SetSize(1080, 1920);
  Step();
  EXPECT_EQ(canvas().rectTransform().GetPixelRect(), (Rect{0, 0, 1080, 1920}));
}

TEST_F(RectTransformTest, AnchorsPlaceWidgetsInTheirParentAcrossResizes) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect before;  // on 540 x 960
    Rect after;   // on 1080 x 1920
  };
  const Case cases[] = {
      {"pinned to the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50},
       {220, 455, 100, 50}, {490, 935, 100, 50}},
      {"pinned to the top right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50},
       {430, 900, 100, 50}, {970, 1860, 100, 50}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20},
       {10, 10, 520, 940}, {10, 10, 1060, 1900}},
      {"a bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 100},
       {0, 5, 540, 100}, {0, 5, 1080, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world().screen().SetSize(540, 960);
    Step();
    GameObject* go = Make(c.name, &canvas().transform());
    RectTransform& rt = RectTransform::Of(*go);
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.sizeDelta);
    rt.SetAnchoredPosition(c.anchoredPosition);
    EXPECT_EQ(rt.GetPixelRect(), c.before);
    world().screen().SetSize(1080, 1920);
    Step();
    EXPECT_EQ(rt.GetPixelRect(), c.after);
    EXPECT_EQ(rt.anchoredPosition(), c.anchoredPosition);
  }
}

TEST_F(RectTransformTest, OnAnOverlayCanvasTheWorldPositionIsThePivotsPixel) {
  Image* reticle = MakeImage("reticle", {100, 200, 40, 40});
  RectTransform& rt = reticle->rectTransform();
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchoredPosition({270, 480});
  EXPECT_EQ(reticle->transform().position(), (Vector3{270, 480, 0}));

  reticle->transform().Translate({15, -5, 0});
  EXPECT_EQ(rt.anchoredPosition(), (Vector2{285, 475}));
  EXPECT_EQ(rt.GetPixelRect(), (Rect{265, 455, 40, 40}));
}

TEST_F(RectTransformTest, CanvasGroupAlphaMultipliesDownTheTree) {
  GameObject* panel = Make("panel", &canvas().transform());
  panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  GameObject* inner = Make("inner", &panel->transform());
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  innerGroup->SetAlpha(0.5f);
  Image* image = MakeImage("icon", {0, 0, 10, 10}, &inner->transform());
  image->SetColor(Color::white().WithAlpha(0.8f));

  EXPECT_FLOAT_EQ(image->drawColor().a, 0.2f);
  innerGroup->SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(image->drawColor().a, 0.4f);
  EXPECT_TRUE(image->drawn());
  canvas().SetEnabled(false);
  EXPECT_FALSE(image->drawn());
}

}  // namespace
}  // namespace engine::testing
