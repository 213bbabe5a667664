/*
 * Checks where an application looks for its data and content folders, and how it and the screen
 * answer before and after their setters are called. The path tests steer the lookup through
 * environment variables held by a small guard, so they change the state of the whole process until
 * that guard goes out of scope. The screen tests run setters in sequence on one object, so an
 * expected value often depends on the calls above it.
 */
#include "platform/app/Application.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "platform/app/Screen.h"
#include "tests/support/BrowserBuildSkip.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Sets variables for one test and puts the old values back afterwards.
class Environment {
 public:
  // An empty optional means the variable did not exist before, so it is unset again instead of
  // being left as an empty string.
  ~Environment() {
    for (auto& [name, value] : saved_) value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }
  // Only the first call for a name saves the old value; a second call would otherwise save the
  // test's own value and restore that. A null value removes the variable.
  void Set(const std::string& name, const char* value) {
    if (!saved_.contains(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    value ? ::setenv(name.c_str(), value, 1) : ::unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(Application, DefaultDataPathFollowsTheOverrideThenXdgThenHome) {
  struct Case {
    const char* dataDir;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // An empty override counts as unset, and so does an empty or relative XDG path: "relative/xdg"
  // falls through to the home folder. The override is used as it stands, while the XDG and home
  // paths get the application's folder appended.
  const std::array cases = {
      Case{"/chosen", "/xdg", "/home/u", "/chosen"},
      Case{"", "/xdg", "/home/u", "/xdg/zombie-arena"},
      Case{nullptr, "/xdg", "/home/u", "/xdg/zombie-arena"},
      Case{nullptr, "relative/xdg", "/home/u", "/home/u/.local/share/zombie-arena"},
      Case{nullptr, "", "/home/u", "/home/u/.local/share/zombie-arena"},
      Case{nullptr, nullptr, "/home/u", "/home/u/.local/share/zombie-arena"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Declared inside the loop so that the variables are restored before the next case saves them
    // again.
    Environment env;
    env.Set("ZA_DATA_DIR", c.dataDir);
    env.Set("XDG_DATA_HOME", c.xdg);
    env.Set("HOME", c.home);
    EXPECT_EQ(Application::DefaultDataPath(), fs::path(c.expected));
    // A fresh object has to be built after the variables are set, because its starting path comes
    // from the same lookup.
    EXPECT_EQ(Application().persistentDataPath(), fs::path(c.expected));
  }
}

TEST(Application, DefaultContentPathTakesTheOverride) {
  Environment env;
  env.Set("ZA_CONTENT_DIR", "/somewhere/content");
  EXPECT_EQ(Application::DefaultContentPath(), fs::path("/somewhere/content"));
}

TEST(Application, DefaultContentPathFindsTheContentFolderAboveTheExecutable) {
  ZA_SKIP_IN_BROWSER_BUILD("the executable\'s own path");
  Environment env;
  env.Set("ZA_CONTENT_DIR", nullptr);
  const fs::path found = Application::DefaultContentPath();
  EXPECT_EQ(found.filename(), "content");
  const fs::path executable = fs::read_symlink("/proc/self/exe");
  // The search for this plus "/" at position 0 is a prefix test. The slash keeps a sibling such as
  // /src/game2 from passing as a child of /src/game.
  const std::string above = found.parent_path().string();
  // The test program is built inside the checkout, under its content folder's parent.
  EXPECT_EQ(executable.string().rfind(above + "/", 0), 0u) << found << " for " << executable;
  EXPECT_TRUE(fs::is_directory(found));
}

TEST(Application, SettersAndDefaults) {
  Application app;
  EXPECT_EQ(app.version(), ZA_VERSION);
  EXPECT_FALSE(app.version().empty());
  EXPECT_EQ(app.targetFrameRate(), -1);
  app.SetTargetFrameRate(30);
  EXPECT_EQ(app.targetFrameRate(), 30);
  app.SetPersistentDataPath("/data");
  app.SetContentPath("/content");
  EXPECT_EQ(app.persistentDataPath(), fs::path("/data"));
  EXPECT_EQ(app.contentPath(), fs::path("/content"));
  EXPECT_FALSE(app.quitRequested());
  app.Quit();
  EXPECT_TRUE(app.quitRequested());
}

TEST(Screen, DefaultsToAPortraitPhoneAndNeverReadsZero) {
  Screen screen;
  EXPECT_EQ(screen.width(), 540);
  EXPECT_EQ(screen.height(), 960);
  EXPECT_GT(screen.dpi(), 0.f);
  screen.SetSize(1080, 1920);
  EXPECT_EQ(screen.width(), 1080);
  EXPECT_EQ(screen.height(), 1920);
  // Zero and negative sizes are raised to 1 on both axes.
  screen.SetSize(0, -4);
  EXPECT_EQ(screen.width(), 1);
  EXPECT_EQ(screen.height(), 1);
  screen.SetDpi(0.f);
  EXPECT_GT(screen.dpi(), 0.f);
  screen.SetDpi(326.f);
  EXPECT_EQ(screen.dpi(), 326.f);
}

TEST(Screen, SafeAreaIsTheWholeScreenUntilSetAndStaysInsideIt) {
  Screen screen;
  EXPECT_EQ(screen.safeArea(), (Rect{0, 0, 540, 960}));
  screen.SetSize(1080, 2340);
  EXPECT_EQ(screen.safeArea(), (Rect{0, 0, 1080, 2340})) << "an unset area follows the screen";

  // A notch at the top and a home indicator at the bottom.
  screen.SetSafeAreaInsets(0, 132, 0, 63);
  // Insets are given as left, top, right, bottom, and y counts up from the bottom edge: y is 63
  // and the height is 2340 - 132 - 63 = 2145.
  EXPECT_EQ(screen.safeArea(), (Rect{0, 63, 1080, 2145}));
  screen.SetSize(1080, 1920);
  EXPECT_EQ(screen.safeArea(), (Rect{0, 63, 1080, 1857})) << "clipped to a screen that shrank";

  // The area runs from x = -20 to 1980, and clipping to the 1080 wide screen leaves 0 to 1080.
  screen.SetSafeArea({-20, 10, 2000, 100});
  EXPECT_EQ(screen.safeArea(), (Rect{0, 10, 1080, 100}));
  // Insets that leave nothing, or figures that are not numbers, never hide the whole UI.
  screen.SetSafeAreaInsets(600, 0, 600, 0);
  // Insets of 600 on both sides exceed the width of 1080, so the area falls back to the full
  // screen.
  EXPECT_EQ(screen.safeArea(), (Rect{0, 0, 1080, 1920}));
  screen.SetSafeArea({0, 63, 1080, 1857});
  // A NaN makes the call a no-op: the area set on the line before stays in force.
  screen.SetSafeArea({std::nanf(""), 0, 10, 10});
  EXPECT_EQ(screen.safeArea(), (Rect{0, 63, 1080, 1857}));
  screen.ClearSafeArea();
  EXPECT_EQ(screen.safeArea(), (Rect{0, 0, 1080, 1920}));
}

}  // namespace
}  // namespace engine
