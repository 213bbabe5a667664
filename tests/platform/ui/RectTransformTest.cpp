/*
 * Checks how widget rectangles become screen pixels through anchors, pivots, the canvas scale and
 * the safe area, and how group alpha and the canvas decide what is drawn. Rectangles are x, y,
 * width and height, with y going up from the bottom-left corner. After a change to the screen the
 * tests run a frame before they read, so that the canvas can take it up.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/SafeArea.h"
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
    // Anchors are fractions of the parent's size. sizeDelta is added to the span between them, and
    // anchoredPosition is the way from the anchors to the pivot.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect before;  // on 540 x 960
    Rect after;   // on 1080 x 1920
  };
  // At the top right, the anchor is (540, 960) and the offset puts the pivot at (530, 950). The
  // pivot is the widget's own top right corner, so the widget starts at (530 - 100, 950 - 50) =
  // (430, 900). When stretched, the width is 540 - 20 = 520, centred, which leaves 10 on either
  // side.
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
    // The case before left the screen at the larger size, and the first rectangle holds for the
    // smaller one.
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
    // A resize moves only the resulting rectangle; the offset is what was asked for and stays as
    // set.
    EXPECT_EQ(rt.anchoredPosition(), c.anchoredPosition);
  }
}

TEST_F(RectTransformTest, AReferenceResolutionScalesTheCanvasSoTheReferenceFitsWhole) {
  canvas().SetReferenceResolution({540, 960});
  Image* corner = MakeImage("top right", {0, 0, 100, 50});
  RectTransform& rt = corner->rectTransform();
  // MakeImage pins to the bottom left. This pins the widget to the top right and keeps its size of
  // 100 x 50 units.
  rt.SetAnchors({1, 1}, {1, 1});
  rt.SetPivot({1, 1});
  rt.SetAnchoredPosition({-10, -10});
  struct Case {
    int width, height;
    float scale;
    Vector2 units;  // the canvas's size in its own units
    Rect corner;    // the widget in pixels
  };
  // The scale is the smaller of width / 540 and height / 960. For 1080 x 2520 these are 2 and
  // 2.625, so the scale is 2 and the canvas is 2520 / 2 = 1260 units high. For 1536 x 2048 the
  // height gives the smaller one, about 2.13, and the width is 720 units.
  const Case cases[] = {
      {540, 960, 1, {540, 960}, {430, 900, 100, 50}},
      {1620, 2880, 3, {540, 960}, {1290, 2700, 300, 150}},
      {1080, 2520, 2, {540, 1260}, {860, 2400, 200, 100}},  // a 9:21 phone: taller, same width
      {1536, 2048, 2048.f / 960, {1536 / (2048.f / 960), 960}, {}},  // a 3:4 tablet: wider, same height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    world().screen().SetSize(c.width, c.height);
    Step();
    EXPECT_FLOAT_EQ(canvas().scaleFactor(), c.scale);
    EXPECT_NEAR(canvas().rectTransform().rect().width, c.units.x, 1e-3f);
    EXPECT_NEAR(canvas().rectTransform().rect().height, c.units.y, 1e-3f);
    const Rect screen = canvas().rectTransform().GetPixelRect();
    EXPECT_NEAR(screen.width, static_cast<float>(c.width), 1e-2f) << "the canvas covers the screen";
    EXPECT_NEAR(screen.height, static_cast<float>(c.height), 1e-2f);
    const Rect px = rt.GetPixelRect();
    // The margin of 10 units grows with the scale: at scale 3 the right edge is at 1620 - 30 =
    // 1590 pixels.
    EXPECT_NEAR(px.xMax(), static_cast<float>(c.width) - 10 * c.scale, 1e-2f) << "still pinned to the corner";
    EXPECT_NEAR(px.yMax(), static_cast<float>(c.height) - 10 * c.scale, 1e-2f);
    EXPECT_NEAR(px.width, 100 * c.scale, 1e-2f);
  }
}

TEST_F(RectTransformTest, ASafeAreaFollowsTheScreensInsetsAndWhatIsInItMoves) {
  canvas().SetReferenceResolution({540, 960});
  GameObject* safe = Make("Safe", &canvas().transform());
  safe->AddComponent<SafeArea>();
  Image* top = MakeImage("top bar", {0, 0, 540, 60}, &safe->transform());
  RectTransform& rt = top->rectTransform();
  // Anchored along the top edge of the safe area with the pivot on its own top, the bar hangs down
  // from that edge, and a width delta of 0 makes it as wide as the area.
  rt.SetAnchors({0, 1}, {1, 1});
  rt.SetPivot({0.5f, 1});
  rt.SetSizeDelta({0, 60});
  rt.SetAnchoredPosition({0, 0});
  Step();
  EXPECT_EQ(rt.GetPixelRect(), (Rect{0, 900, 540, 60})) << "the whole screen is safe by default";

  world().screen().SetSize(1080, 2340);
  // Insets are screen pixels and are not scaled: the second comes off the top and the last off the
  // bottom. The canvas scale is 1080 / 540 = 2 here, which makes the bar of 60 units 120 pixels
  // high.
  world().screen().SetSafeAreaInsets(0, 132, 0, 63);  // a notch and a home indicator
  Step();
  const Rect bar = rt.GetPixelRect();
  EXPECT_NEAR(bar.yMax(), 2340 - 132, 1e-2f) << "under the notch";
  EXPECT_NEAR(bar.height, 120, 1e-2f) << "scaled with the canvas";
  EXPECT_NEAR(bar.width, 1080, 1e-2f);
  const Rect area = RectTransform::Of(*safe).GetPixelRect();
  EXPECT_NEAR(area.y, 63, 1e-2f);
  EXPECT_NEAR(area.height, 2340 - 132 - 63, 1e-2f);

  world().screen().ClearSafeArea();
  Step();
  EXPECT_NEAR(rt.GetPixelRect().yMax(), 2340, 1e-2f);
}

TEST_F(RectTransformTest, OnAnOverlayCanvasTheWorldPositionIsThePivotsPixel) {
  Image* reticle = MakeImage("reticle", {100, 200, 40, 40});
  RectTransform& rt = reticle->rectTransform();
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchoredPosition({270, 480});
  EXPECT_EQ(reticle->transform().position(), (Vector3{270, 480, 0}));

  // One unit is one pixel on this canvas, so the pivot moves to (285, 475). Half of 40 back from
  // there, the rectangle starts at (265, 455).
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

  // 0.8 of the image times 0.5 for each of the two groups is 0.2. Once the inner group ignores its
  // parents, 0.8 * 0.5 = 0.4 is left, and no frame has to run in between.
  EXPECT_FLOAT_EQ(image->drawColor().a, 0.2f);
  innerGroup->SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(image->drawColor().a, 0.4f);
  EXPECT_TRUE(image->drawn());
  canvas().SetEnabled(false);
  EXPECT_FALSE(image->drawn());
}

}  // namespace
}  // namespace engine::testing
