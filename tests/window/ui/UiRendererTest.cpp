/*
 * Draws small sets of widgets in a real window and reads pixels back from the captured frame to
 * check what the UI renderer put where. A test adds canvases and widgets to the fixture's world,
 * calls Render once they are set up, and compares pixels or the renderer's quad count. Coordinates
 * are screen pixels with the origin at the bottom left, so a widget's rectangle and the sampled
 * points can be compared directly. Pixels that no widget covers are expected to be black.
 */
#include "platform/ui/backend/UiRenderer.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/window/WindowFixture.h"

namespace engine::testing {
namespace {

class UiRendererTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // A skip in the base SetUp only returns from the base function, so it has to be checked here
    // before the world is touched.
    if (IsSkipped()) return;
    AddCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 0, 1});
  }

  Canvas& AddCanvas(int order = 0) {
    Canvas* canvas = world().CreateGameObject("Canvas")->AddComponent<Canvas>();
    canvas->SetSortingOrder(order);
    return *canvas;
  }

  // A widget whose pixel rectangle is (x, y, w, h), origin bottom left.
  template <class T>
  T& Add(Transform& parent, Rect rect) {
    GameObject* go = world().CreateGameObject("Widget", &parent);
    RectTransform& rt = RectTransform::Of(*go);
    // With both anchors and the pivot at the lower left corner, the size delta is the widget's
    // size and the anchored position is its offset from the parent's lower left. So {100, 300,
    // 100, 80} covers x 100 to 200 and y 300 to 380.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(rect.size());
    rt.SetAnchoredPosition(rect.min());
    return *go->AddComponent<T>();
  }

  // Allows a difference of less than 4 per channel for rounding and blending: for a full channel
  // 252 passes and 251 does not.
  static bool IsColor(std::array<std::uint8_t, 3> p, Color c) {
    return std::abs(p[0] - c.r * 255) < 4 && std::abs(p[1] - c.g * 255) < 4 && std::abs(p[2] - c.b * 255) < 4;
  }
};

TEST_F(UiRendererTest, AnImageFillsItsRectangle) {
  Canvas& canvas = AddCanvas();
  Add<Image>(canvas.transform(), {100, 300, 100, 80}).SetColor(Color::green());
  const CapturedImage& image = Render();
  // The image spans 100 to 200 across and 300 to 380 up. The samples sit just inside two opposite
  // corners, at the middle, and two pixels past the left and top edges, which leaves room for
  // softened edges.
  EXPECT_TRUE(IsColor(image.At(101, 301), Color::green()));
  EXPECT_TRUE(IsColor(image.At(198, 378), Color::green()));
  EXPECT_TRUE(IsColor(image.At(150, 340), Color::green()));
  EXPECT_TRUE(IsColor(image.At(98, 340), Color::black()));
  EXPECT_TRUE(IsColor(image.At(150, 382), Color::black()));
}

TEST_F(UiRendererTest, TextLeavesPixelsInItsBoxAndNoneOutside) {
  if (!FontAvailable()) GTEST_SKIP() << "no font on this machine";
  Canvas& canvas = AddCanvas();
  Text& text = Add<Text>(canvas.transform(), {50, 500, 440, 100});
  text.SetText("HELLO 123");
  text.SetFontSize(48);
  text.SetColor(Color::white());
  text.SetAlignment(TextAlignment::MiddleCenter);
  const CapturedImage& image = Render();
  int inside = 0, outside = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // The text is white, so the red channel alone tells a lit pixel; 128 leaves out the fainter
      // half of the smoothed edges.
      const bool lit = image.At(x, y)[0] > 128;
      (x >= 50 && x < 490 && y >= 500 && y < 600 ? inside : outside) += lit;
    }
  }
  // The lower bound guards against text that is not drawn at all, which would satisfy the check
  // for stray pixels.
  EXPECT_GT(inside, 1500);
  EXPECT_EQ(outside, 0);
}

TEST_F(UiRendererTest, HigherSortingOrderDrawsOnTopWhateverTheOrderOfEnabling) {
  Canvas& top = AddCanvas(5);
  Add<Image>(top.transform(), {100, 100, 100, 100}).SetColor(Color::red());
  // Created second but with the lower order: if creation order decided, blue would cover red at
  // the shared rectangle.
  Canvas& bottom = AddCanvas(1);
  Add<Image>(bottom.transform(), {100, 100, 100, 100}).SetColor(Color::blue());
  EXPECT_TRUE(IsColor(Render().At(150, 150), Color::red()));
}

TEST_F(UiRendererTest, ChildrenDrawOverTheirParents) {
  Canvas& canvas = AddCanvas();
  Image& parent = Add<Image>(canvas.transform(), {100, 100, 200, 200});
  parent.SetColor(Color::blue());
  GameObject* child = world().CreateGameObject("Child", &parent.transform());
  // Anchors and pivot stay at their defaults, which the test expects to centre the child: 50
  // pixels wide about (200, 200), the middle of the parent. The sample at (110, 110) lies in the
  // parent alone.
  RectTransform::Of(*child).SetSizeDelta({50, 50});
  child->AddComponent<Image>()->SetColor(Color::red());
  const CapturedImage& image = Render();
  EXPECT_TRUE(IsColor(image.At(200, 200), Color::red()));
  EXPECT_TRUE(IsColor(image.At(110, 110), Color::blue()));
}

TEST_F(UiRendererTest, HiddenWidgetsLeaveNothing) {
  // Four ways to hide a widget, one after another: a group alpha of zero, a disabled canvas, an
  // inactive object and a colour alpha of zero.
  Canvas& faded = AddCanvas();
  faded.gameObject().AddComponent<CanvasGroup>()->SetAlpha(0);
  Add<Image>(faded.transform(), {0, 0, 100, 100}).SetColor(Color::red());
  Canvas& disabled = AddCanvas();
  Add<Image>(disabled.transform(), {100, 0, 100, 100}).SetColor(Color::red());
  disabled.SetEnabled(false);
  Canvas& canvas = AddCanvas();
  Image& inactive = Add<Image>(canvas.transform(), {200, 0, 100, 100});
  inactive.SetColor(Color::red());
  inactive.gameObject().SetActive(false);
  Add<Image>(canvas.transform(), {300, 0, 100, 100}).SetColor(Color::red().WithAlpha(0));
  Render();
  // Counting quads is stricter than looking at pixels: a fully transparent quad would leave the
  // picture black but still be counted.
  EXPECT_EQ(app().ui()->quadCount(), 0);
}

TEST_F(UiRendererTest, AHalfFadedGroupBlendsOverWhatIsBelow) {
  Canvas& canvas = AddCanvas();
  canvas.gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Add<Image>(canvas.transform(), {100, 100, 100, 100}).SetColor(Color::white());
  // White at half alpha over black gives 127.5, so 125 to 131 passes.
  EXPECT_NEAR(Render().At(150, 150)[0], 128, 3);
}

TEST_F(UiRendererTest, RoundSpritesLeaveTheirCornersClear) {
  Canvas& canvas = AddCanvas();
  const char* sprites[] = {"circle", "reticle", "coin"};
  for (int i = 0; i < 3; ++i) {
    // The sprites stand side by side with 20 pixels between them, starting at x = 10, 130 and 250.
    Image& image = Add<Image>(canvas.transform(), {10.f + 120.f * static_cast<float>(i), 100, 100, 100});
    image.SetSprite(sprites[i]);
    image.SetColor(Color::white());
  }
  const CapturedImage& image = Render();
  for (int i = 0; i < 3; ++i) {
    const int x = 10 + 120 * i;
    EXPECT_TRUE(IsColor(image.At(x + 2, 102), Color::black())) << sprites[i];
    EXPECT_GT(image.At(x + 50, 150)[0], 200) << sprites[i];  // the disc, the reticle's dot, the coin
  }
  // The reticle is the second sprite, so it starts at 130 and its centre is at 180; the sample at
  // 155 is halfway from there to its left edge.
  EXPECT_TRUE(IsColor(image.At(130 + 50 - 25, 150), Color::black()));  // between the reticle's dot and its ring
}

TEST_F(UiRendererTest, AFilledImageShowsItsShareFromTheLeft) {
  Canvas& canvas = AddCanvas();
  Image& bar = Add<Image>(canvas.transform(), {100, 100, 200, 20});
  bar.SetType(ImageType::Filled);
  bar.SetFillAmount(0.25f);
  bar.SetColor(Color::green());
  const CapturedImage& image = Render();
  // A quarter of 200 pixels is 50, so green should end at x = 150: 120 lies inside the filled
  // share and 200 well past it.
  EXPECT_TRUE(IsColor(image.At(120, 110), Color::green()));
  EXPECT_TRUE(IsColor(image.At(200, 110), Color::black()));
}

TEST_F(UiRendererTest, APressedButtonSinksOntoItsLip) {
  Canvas& canvas = AddCanvas();
  Image& face = Add<Image>(canvas.transform(), {170, 400, 200, 80});
  face.SetColor(Color::white());
  Button* button = face.gameObject().AddComponent<Button>();
  button->SetTargetGraphic(&face);
  const float depth = UiRenderer::PressDepth(80);
  const int topRow = 479;  // the face covers rows 400 to 479
  // The lip shows below the face's lowest row, 400. One row up from the lip's lower end keeps the
  // sample off its edge; a depth of 6, for instance, would give row 395.
  const int lipRow = 400 - static_cast<int>(depth) + 1;

  // Held by value, because the second Render must not change the picture it is compared with.
  const CapturedImage released = Render();
  EXPECT_GT(released.At(270, topRow)[0], 200);
  EXPECT_GT(released.At(270, lipRow)[0], 60);   // the darker lip below the face
  EXPECT_LT(released.At(270, lipRow)[0], 200);

  // The pointer moves to the middle of the face before it presses, so that the press lands on the
  // button.
  world().input().MovePointer({270, 440});
  world().input().PressPointer();
  const CapturedImage pressed = Render(1);
  EXPECT_EQ(released.At(270, topRow + 1)[0], 0);
  EXPECT_LT(pressed.At(270, topRow)[0], 10);      // the top edge came down
  EXPECT_GT(pressed.At(270, lipRow)[0], 150);     // the face sits where its lip was
}

}  // namespace
}  // namespace engine::testing
