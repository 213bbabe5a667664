/*
 * Sets player options and reads them back through the service, the preference store and the disk,
 * also after a restart. Some values are written straight to the store, past the setters, to show
 * that reading checks them as well. The last test passes the designer's health colours through
 * HealthColors with the palette off and on.
 */
#include "combat/player/PlayerOptions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/prefs/PreferenceStore.h"
#include "tests/flow/RestartableGame.h"

namespace {

using engine::Color;

class PlayerOptionsTest : public flow_testing::RestartableGame {
 protected:
  // Looked up on each call instead of kept, so a test reaches the current service after Restart().
  PlayerOptions& options() { return world().service<PlayerOptions>(); }
};

TEST_F(PlayerOptionsTest, DefaultsAreAsDesignedAndEachChoiceIsStoredUnderItsKeyAcrossARestart) {
  EXPECT_EQ(options().aimSensitivity(), 1.f);
  EXPECT_FALSE(options().colorBlindPalette());
  EXPECT_FALSE(options().leftHanded());
  EXPECT_FALSE(options().reduceMotion());

  int changes = 0;
  options().changed.Subscribe([&changes] { ++changes; });
  options().SetAimSensitivity(1.5f);
  options().SetColorBlindPalette(true);
  options().SetLeftHanded(true);
  options().SetReduceMotion(true);
  options().SetReduceMotion(true);  // no change: nothing raised
  // Five setter calls but four changes: the repeated SetReduceMotion(true) does not count.
  EXPECT_EQ(changes, 4);
  Step();  // the store is written at the end of the frame
  EXPECT_EQ(StoredOnDisk("ColorBlindPalette"), 1);
  EXPECT_EQ(StoredOnDisk("LeftHanded"), 1);
  EXPECT_EQ(StoredOnDisk("ReduceMotion"), 1);

  Restart();
  EXPECT_EQ(world().prefs().GetFloat("AimSensitivity"), 1.5f);
  EXPECT_EQ(options().aimSensitivity(), 1.5f);
  EXPECT_TRUE(options().colorBlindPalette());
  EXPECT_TRUE(options().leftHanded());
  EXPECT_TRUE(options().reduceMotion());
  options().SetLeftHanded(false);
  Step();
  EXPECT_EQ(StoredOnDisk("LeftHanded"), 0);
}

TEST_F(PlayerOptionsTest, AStoredSensitivityOutOfReachReadsAsTheNearestAndNonsenseIsRefused) {
  world().prefs().SetFloat("AimSensitivity", 40.f);
  EXPECT_EQ(options().aimSensitivity(), PlayerOptions::kMaxAimSensitivity);
  world().prefs().SetFloat("AimSensitivity", -1.f);
  EXPECT_EQ(options().aimSensitivity(), PlayerOptions::kMinAimSensitivity);
  // NaN compares false with both limits, so a plain clamp would let it through; it reads as the
  // default 1 instead.
  world().prefs().SetFloat("AimSensitivity", std::nanf(""));
  EXPECT_EQ(options().aimSensitivity(), 1.f);
  world().prefs().SetString("AimSensitivity", "fast");  // the wrong type reads as the default
  EXPECT_EQ(options().aimSensitivity(), 1.f);

  // 0.8 differs from the default, so the check after the NaN shows that the old value was kept and
  // not reset.
  options().SetAimSensitivity(0.8f);
  options().SetAimSensitivity(std::nanf(""));
  EXPECT_EQ(options().aimSensitivity(), 0.8f);
  // The setter limits the value before storing it, so the store itself holds the maximum and not
  // 9.
  options().SetAimSensitivity(9.f);
  EXPECT_EQ(world().prefs().GetFloat("AimSensitivity"), PlayerOptions::kMaxAimSensitivity);
  world().prefs().SetInt("LeftHanded", 7);
  EXPECT_TRUE(options().leftHanded()) << "any other number than 0 is on";
}

TEST_F(PlayerOptionsTest, TheColourBlindPaletteSwapsOnlyTheTwoEndsAndKeepsTheDesignersAlpha) {
  // The alpha of 0.8 shows whether the swapped colour takes over the designer's alpha or brings
  // its own.
  const Color full{0.2f, 0.9f, 0.3f, 0.8f}, zero{0.9f, 0.1f, 0.1f, 1.f};
  auto [a, b] = options().HealthColors(full, zero);
  EXPECT_EQ(a, full) << "the designer's colours by default";
  EXPECT_EQ(b, zero);
  options().SetColorBlindPalette(true);
  auto [c, d] = options().HealthColors(full, zero);
  EXPECT_EQ(c, PlayerOptions::kColorBlindFullHealth.WithAlpha(0.8f));
  EXPECT_EQ(d, PlayerOptions::kColorBlindNoHealth);
  EXPECT_GT(c.b, c.r) << "blue at full health";
  EXPECT_GT(d.r, d.b) << "orange at none";
}

}  // namespace
