/*
 * Plays haptic patterns through the world's Haptics service and reads back what its recording
 * device noted. Play returns whether something was played, and refused patterns leave no record.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/packages/haptics/HapticType.h"
#include "platform/packages/haptics/Haptics.h"
#include "platform/packages/haptics/RecordingHapticDevice.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::HapticType;

class HapticsTest : public testing_support::SceneFixture {
 protected:
  engine::Haptics& haptics() { return world().service<engine::Haptics>(); }
  // Dereferences recording() unchecked, so these tests need the service to be running on a
  // recording device.
  engine::RecordingHapticDevice& device() { return *haptics().recording(); }
};

TEST_F(HapticsTest, PatternsAreRecordedAsPlayedByTypeOrByName) {
  EXPECT_TRUE(haptics().Play(HapticType::LightImpact));
  EXPECT_TRUE(haptics().Play("heavy"));
  EXPECT_TRUE(haptics().Play("Selection"));
  // None is a valid value but plays nothing, which is why four calls leave three records.
  EXPECT_FALSE(haptics().Play(HapticType::None));
  ASSERT_EQ(device().played().size(), 3u);
  EXPECT_EQ(device().played()[0].type, HapticType::LightImpact);
  EXPECT_EQ(device().played()[1].type, HapticType::HeavyImpact);
  EXPECT_EQ(device().played()[2].type, HapticType::Selection);
  EXPECT_FALSE(device().played()[0].vibration);
}

TEST_F(HapticsTest, AnUnknownNameIsLoggedAndPlaysNothing) {
  engine::LogCapture log;
  // Names are case-sensitive: "heavy" plays, "Heavy" does not.
  EXPECT_FALSE(haptics().Play("Heavy"));
  EXPECT_TRUE(log.Contains("no pattern named 'Heavy'")) << log.text();
  EXPECT_TRUE(device().played().empty());
}

TEST_F(HapticsTest, ADeviceWithoutHapticsBuzzesOnlyWhenAllowed) {
  device().SetSupportsHaptics(false);
  EXPECT_FALSE(haptics().Play(HapticType::Success));
  EXPECT_TRUE(device().played().empty());
  // The second argument permits plain vibration as a fallback, and the record is marked as such.
  EXPECT_TRUE(haptics().Play(HapticType::Success, true));
  ASSERT_EQ(device().played().size(), 1u);
  EXPECT_TRUE(device().played()[0].vibration);
}

TEST(HapticTypeTest, NamesAndNumbersMatchThePhonePlatforms) {
  EXPECT_EQ(static_cast<int>(HapticType::Selection), 0);
  EXPECT_EQ(static_cast<int>(HapticType::HeavyImpact), 6);
  EXPECT_EQ(static_cast<int>(HapticType::None), 7);
  // The loop relies on the values running from 0 to 7 without gaps. Each name must lead back to
  // its own type, so no two types can share one.
  for (int i = 0; i <= 7; ++i) {
    const auto type = static_cast<HapticType>(i);
    EXPECT_EQ(engine::HapticTypeFromName(engine::HapticTypeName(type)), type);
  }
}

}  // namespace
