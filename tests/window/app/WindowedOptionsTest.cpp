/*
 * Parses command lines into WindowedOptions and checks the values taken, the arguments handed back
 * and the defaults. Parse fills the options it is given, puts arguments it does not know into rest
 * in their order, and on a bad value returns false with the reason in error. The tests also pass
 * null for rest and error, which Parse has to accept.
 */
#include "platform/app/backend/WindowedOptions.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(WindowedOptions, TakesItsFlagsAndLeavesTheRestInOrder) {
  WindowedOptions options;
  std::vector<std::string> rest;
  std::string error;
  ASSERT_TRUE(WindowedOptions::Parse({"--level", "3", "--screenshot", "out.png", "--frames", "12", "--stats",
                                      "--fullscreen", "--size", "720x1280", "--bot"},
                                     &options, &rest, &error))
      << error;
  EXPECT_EQ(options.screenshot, "out.png");
  EXPECT_EQ(options.frames, 12);
  EXPECT_TRUE(options.stats);
  EXPECT_TRUE(options.fullscreen);
  EXPECT_EQ(options.width, 720);
  EXPECT_EQ(options.height, 1280);
  // "3" follows a flag Parse does not know, so it must come back beside it and not be dropped or
  // read as a value.
  EXPECT_EQ(rest, (std::vector<std::string>{"--level", "3", "--bot"}));
  EXPECT_FALSE(options.safeAreaInsets) << "the whole window is safe unless told";

  // The four insets read left, top, right, bottom.
  ASSERT_TRUE(WindowedOptions::Parse({"--safe-area", "0,132,8,63"}, &options, nullptr, &error)) << error;
  ASSERT_TRUE(options.safeAreaInsets);
  EXPECT_EQ(options.safeAreaInsets->left, 0);
  EXPECT_EQ(options.safeAreaInsets->top, 132);
  EXPECT_EQ(options.safeAreaInsets->right, 8);
  EXPECT_EQ(options.safeAreaInsets->bottom, 63);
}

TEST(WindowedOptions, DefaultsToAPhoneHeldUpright) {
  WindowedOptions options;
  ASSERT_TRUE(WindowedOptions::Parse({}, &options, nullptr, nullptr));
  EXPECT_EQ(options.width, 540);
  EXPECT_EQ(options.height, 960);
  EXPECT_EQ(options.framesToRender(), 0);
}

TEST(WindowedOptions, AScreenshotAloneRendersThirtyFrames) {
  WindowedOptions options;
  ASSERT_TRUE(WindowedOptions::Parse({"--screenshot", "a.png"}, &options, nullptr, nullptr));
  EXPECT_EQ(options.framesToRender(), 30);
  // A given frame count wins over the 30 that a screenshot alone implies.
  ASSERT_TRUE(WindowedOptions::Parse({"--screenshot", "a.png", "--frames", "2"}, &options, nullptr, nullptr));
  EXPECT_EQ(options.framesToRender(), 2);
}

TEST(WindowedOptions, BadValuesAreRefusedWithTheReasonAndChangeNothing) {
  // Each flag is tried without its value, then with malformed ones: "5x" must not pass as 5, a
  // size needs two positive numbers, and the safe area takes exactly four insets, none negative.
  const std::vector<std::vector<std::string>> cases = {
      {"--frames"}, {"--frames", "0"}, {"--frames", "-3"}, {"--frames", "ten"}, {"--frames", "5x"},
      {"--screenshot"}, {"--screenshot", ""}, {"--size", "540"}, {"--size", "0x960"}, {"--size", "axb"},
      {"--safe-area"}, {"--safe-area", "1,2,3"}, {"--safe-area", "1,2,3,4,5"}, {"--safe-area", "1,-2,3,4"},
  };
  for (const auto& args : cases) {
    WindowedOptions options;
    // No case asks for 7, so a refused flag that still wrote to frames would show.
    options.frames = 7;
    std::string error;
    EXPECT_FALSE(WindowedOptions::Parse(args, &options, nullptr, &error)) << args.front();
    EXPECT_FALSE(error.empty()) << args.front();
    EXPECT_EQ(options.frames, 7) << args.front();
  }
}

}  // namespace
}  // namespace engine
