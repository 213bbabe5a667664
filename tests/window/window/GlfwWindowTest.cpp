/*
 * Checks the window backend in two parts. The key and cursor conversions are static functions
 * tested with plain numbers and no window, while the fixture's tests open a real one and follow
 * its size and its end through the app. Size changes reach the screen and canvases by way of
 * frames, so those tests run a frame before they read the results.
 */
#include "platform/window/backend/GlfwWindow.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/window/WindowFixture.h"

namespace engine::testing {
namespace {

// The first and last letters and digits are checked, so a range shifted by one shows up. A key
// without a counterpart gives an empty optional, not some default key.
TEST(GlfwWindowKeys, TheKeysTheGameReadsMapToTheEnginesKeys) {
  EXPECT_EQ(GlfwWindow::KeyFor(GLFW_KEY_ESCAPE), Key::Escape);  // the device back key
  EXPECT_EQ(GlfwWindow::KeyFor(GLFW_KEY_SPACE), Key::Space);
  EXPECT_EQ(GlfwWindow::KeyFor(GLFW_KEY_ENTER), Key::Return);
  EXPECT_EQ(GlfwWindow::KeyFor(GLFW_KEY_A), Key::A);
  EXPECT_EQ(GlfwWindow::KeyFor(GLFW_KEY_Z), Key::Z);
  EXPECT_EQ(GlfwWindow::KeyFor(GLFW_KEY_0), Key::Alpha0);
  EXPECT_EQ(GlfwWindow::KeyFor(GLFW_KEY_9), Key::Alpha9);
  EXPECT_EQ(GlfwWindow::KeyFor(GLFW_KEY_F12), Key::F12);
  EXPECT_EQ(GlfwWindow::KeyFor(GLFW_KEY_LEFT), Key::Left);
  EXPECT_EQ(GlfwWindow::KeyFor(GLFW_KEY_PRINT_SCREEN), std::nullopt);
}

TEST(GlfwWindowCursor, CursorPositionsBecomePixelsFromTheBottomLeft) {
  // Window coordinates count down from the top while pixels count up from the bottom, so the top
  // left corner lands at y = 960.
  EXPECT_EQ(GlfwWindow::ToPixels(0, 0, 540, 960, 540, 960), (Vector2{0, 960}));
  EXPECT_EQ(GlfwWindow::ToPixels(540, 960, 540, 960, 540, 960), (Vector2{540, 0}));
  EXPECT_EQ(GlfwWindow::ToPixels(100, 200, 540, 960, 540, 960), (Vector2{100, 760}));
  // A high-density screen has two pixels to a window unit.
  EXPECT_EQ(GlfwWindow::ToPixels(100, 200, 540, 960, 1080, 1920), (Vector2{200, 1520}));
}

class GlfwWindowTest : public WindowFixture {};

TEST_F(GlfwWindowTest, OpensUprightAtPhoneSizeAndTheScreenFollowsItsSize) {
  EXPECT_EQ(app().window()->framebufferWidth(), 540);
  EXPECT_EQ(app().window()->framebufferHeight(), 960);
  Render(1);
  EXPECT_EQ(world().screen().width(), 540);
  EXPECT_EQ(world().screen().height(), 960);
}

TEST_F(GlfwWindowTest, AResizedWindowResizesTheScreenAndTheCanvasesOnIt) {
  Canvas* canvas = world().CreateGameObject("Canvas")->AddComponent<Canvas>();
  app().window()->SetSize(720, 600);
  // The window system may apply a new size some frames later, so up to 30 frames are given to it
  // before the test is skipped.
  for (int i = 0; i < 30 && app().window()->framebufferWidth() != 720; ++i) Render(1);
  if (app().window()->framebufferWidth() != 720) GTEST_SKIP() << "this display does not resize windows";
  // One more frame at the new size, so that the picture, the screen and the canvas are all read
  // after the change.
  const CapturedImage& image = Render(1);
  EXPECT_EQ(image.width, 720);
  EXPECT_EQ(image.height, 600);
  EXPECT_EQ(world().screen().width(), 720);
  EXPECT_EQ(world().screen().height(), 600);
  EXPECT_EQ(canvas->rectTransform().GetPixelRect(), (Rect{0, 0, 720, 600}));
}

TEST_F(GlfwWindowTest, WhenTheGameQuitsTheFrameSaysSo) {
  // The frame before the quit has to return true, or a Frame that returned false at all times
  // would pass.
  EXPECT_TRUE(app().Frame(1.f / 60));
  world().app().Quit();
  EXPECT_FALSE(app().Frame(1.f / 60));
}

TEST_F(GlfwWindowTest, AClosedWindowEndsTheRun) {
  app().window()->RequestClose();
  EXPECT_FALSE(app().Frame(1.f / 60));
}

}  // namespace
}  // namespace engine::testing
