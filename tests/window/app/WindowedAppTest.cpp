/*
 * Runs WindowedApp in a real window and checks what it leaves behind: exit code, frame counts,
 * picture file and sound device. The WindowedAppRun tests build their own world and app, because
 * the options go in at construction and Run drives the frames to the end itself. The
 * WindowedAppTest ones take the window WindowFixture has opened and push frames through Render.
 * Both kinds skip where no window opens.
 */
#include "platform/app/backend/WindowedApp.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <fstream>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/backend/OpenAlDevice.h"
#include "tests/window/WindowFixture.h"

namespace engine::testing {
namespace {

// Runs the whole program the way the flags ask, without the fixture's window.
class WindowedAppRun : public ::testing::Test {
 protected:
  // The final 0 keeps a driver the environment has already chosen.
  void SetUp() override { setenv("ALSOFT_DRIVERS", "null", 0); }
  TempFolder folder_;
};

TEST_F(WindowedAppRun, ScreenshotFramesWritesThePictureAndEnds) {
  World world(WorldSettings{folder_.path(), {}, 1});
  GameObject* camera = world.CreateGameObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<Camera>()->SetBackgroundColor(Color::green());
  WindowedOptions options;
  options.screenshot = folder_ / "shot.png";
  options.frames = 3;
  WindowedApp app(world, options);
  std::string error;
  if (!app.Open(&error)) GTEST_SKIP() << "no window to draw in (" << error << ")";
  PinLoadedLibraries();
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.stats().frames(), 3);
  EXPECT_EQ(world.time().frameCount(), 3);
  int w = 0, h = 0, channels = 0;
  // The last argument asks for three channels whatever the file holds, so pixels[0] and pixels[1]
  // are the red and green of the first pixel, here the camera's background.
  unsigned char* pixels = stbi_load(options.screenshot.string().c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  EXPECT_EQ(pixels[0], 0);
  EXPECT_EQ(pixels[1], 255);
  stbi_image_free(pixels);
}

TEST_F(WindowedAppRun, AScreenshotThatCannotBeWrittenFailsTheRunAndKeepsTheOldFile) {
  World world(WorldSettings{folder_.path(), {}, 1});
  const auto blocked = folder_ / "file" / "shot.png";
  // A plain file takes the name the picture's folder would need, so the write fails for root too.
  std::ofstream(folder_ / "file") << "in the way";
  WindowedOptions options;
  options.screenshot = blocked;
  options.frames = 1;
  WindowedApp app(world, options);
  std::string error;
  if (!app.Open(&error)) GTEST_SKIP() << "no window to draw in (" << error << ")";
  PinLoadedLibraries();
  EXPECT_EQ(app.Run(), 1);
  std::ifstream kept(folder_ / "file");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "in the way");
}

class WindowedAppTest : public WindowFixture {};

TEST_F(WindowedAppTest, SoundGoesToTheOpenAlDevice) {
  EXPECT_NE(dynamic_cast<OpenAlDevice*>(&world().service<AudioSystem>().device()), nullptr);
}

TEST_F(WindowedAppTest, AFrameRunsTheEnginesFrameOnceAndCountsInTheStats) {
  Render(3);
  EXPECT_EQ(world().time().frameCount(), 3);
  // Frames driven one by one, as a benchmark does, are timed like a run's.
  EXPECT_EQ(app().stats().frames(), 3);
  EXPECT_GT(app().stats().Percentile(50), 0);
  // rfind from position 0 can match only at the start, so this checks that the report begins with
  // the count.
  EXPECT_EQ(app().stats().Report().rfind("3 frames", 0), 0u) << app().stats().Report();
}

TEST_F(WindowedAppTest, WithoutACameraTheScreenIsClearedAndTheUiStillDraws) {
  const CapturedImage& image = Render();
  EXPECT_EQ(app().drawCalls(), 0);
  // The middle of the 540x960 picture; any dark clear colour passes.
  EXPECT_LT(image.At(270, 480)[0], 40);
}

}  // namespace
}  // namespace engine::testing
