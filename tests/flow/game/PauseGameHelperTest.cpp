/*
 * Checks the ownership rule of the pause: the first source to pause holds it, and only that source
 * can lift it by the normal call. Time scale is 0 while paused and 1 after an unpause that took
 * effect.
 */
#include <gtest/gtest.h>

#include "flow/game/PauseGameHelper.h"
#include "tests/support/SceneFixture.h"

namespace {

class PauseGameHelperTest : public testing_support::SceneFixture {};

TEST_F(PauseGameHelperTest, PausesOnceAndOnlyItsSourceUnpauses) {
  // Stand for two different sources. They are told apart by address, so their equal values do not
  // matter.
  const int a = 0;
  const int b = 0;
  struct Case {
    const char* name;
    bool pausedBefore;
    bool pause;
    const void* source;
    bool pausedAfter;
    const void* sourceAfter;
    float scaleAfter;
  };
  const Case cases[] = {
      {"pause", false, true, &a, true, &a, 0.f},
      {"unpause while not paused", false, false, &a, false, nullptr, 0.5f},
      {"unpause by the source", true, false, &a, false, nullptr, 1.f},
      {"unpause by another", true, false, &b, true, &a, 0.f},
      {"pause again by another", true, true, &b, true, &a, 0.f},
  };
  for (const Case& c : cases) {
    // Clears the pause left by the previous row, whoever holds it. The 0.5 set afterwards shows
    // that an unpause with nothing to lift leaves the time scale alone instead of setting it to 1.
    PauseGameHelper::ForceUnpauseGame(world());
    if (c.pausedBefore) PauseGameHelper::PauseGame(world(), true, &a);
    if (!c.pausedBefore) world().time().SetTimeScale(0.5f);
    PauseGameHelper::PauseGame(world(), c.pause, c.source);
    EXPECT_EQ(PauseGameHelper::IsPaused(world()), c.pausedAfter) << c.name;
    EXPECT_EQ(PauseGameHelper::PauseSource(world()), c.sourceAfter) << c.name;
    EXPECT_EQ(world().time().timeScale(), c.scaleAfter) << c.name;
  }
}

TEST_F(PauseGameHelperTest, StartUpClearsThePauseAndTheTimeScale) {
  PauseGameHelper::PauseGame(world(), true, this);
  PauseGameHelper::OnInitialize(world());
  EXPECT_FALSE(PauseGameHelper::IsPaused(world()));
  EXPECT_EQ(PauseGameHelper::PauseSource(world()), nullptr);
  EXPECT_EQ(world().time().timeScale(), 1.f);
}

}  // namespace
