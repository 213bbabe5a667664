/*
 * Checks that haptic calls reach the device only when the vibration setting allows it, and that
 * repeated calls are thinned out by a delay in game time. Calls go through the world's Haptics
 * service to a recording device, whose list the tests read. The setting and the time of the last
 * repeat are static, so they are shared between tests unless reset.
 */
#include "kit/sound/HapticManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/save/SaveManager.h"
#include "platform/core/World.h"
#include "platform/packages/haptics/Haptics.h"
#include "platform/packages/haptics/RecordingHapticDevice.h"
#include "tests/support/SceneFixture.h"

namespace ZIDIV {
namespace {

using Haptic::HapticTypes;

// Game time starts again with a new world while lastTimeUsed is static. A later time left over
// from another test would hold calls back, so both statics are reset before and after.
class HapticManagerTest : public testing_support::SceneFixture {
 protected:
  HapticManagerTest() {
    SaveManager::saveContainer = SaveContainer{};
    HapticManager::lastTimeUsed = 0;
  }
  ~HapticManagerTest() override {
    SaveManager::saveContainer = SaveContainer{};
    HapticManager::lastTimeUsed = 0;
  }
  const std::vector<engine::PlayedHaptic>& played() {
    return world().service<engine::Haptics>().recording()->played();
  }
  // Calls CallHapticOnRepeat once a frame for `frames` frames; the frames at which one got through.
  std::vector<int> RepeatEachFrame(int frames, float delay) {
    // Whether a call got through is seen from the recorded list growing. Frame numbers start at 1
    // for each use of this helper, not at the start of the world.
    std::vector<int> through;
    for (int frame = 1; frame <= frames; ++frame) {
      Step();
      const std::size_t before = played().size();
      HapticManager::CallHapticOnRepeat(world(), HapticTypes::LightImpact, delay);
      if (played().size() > before) through.push_back(frame);
    }
    return through;
  }
};

TEST_F(HapticManagerTest, CallHapticPassesTheKindOnWhenVibrationsAreOn) {
  HapticManager::CallHaptic(world(), HapticTypes::LightImpact);
  HapticManager::CallHaptic(world(), HapticTypes::Failure);
  SaveManager::saveContainer.settings.isVibrationsOn = false;
  HapticManager::CallHaptic(world(), HapticTypes::HeavyImpact);
  ASSERT_EQ(played().size(), 2u);
  EXPECT_EQ(played()[0].type, engine::HapticType::LightImpact);
  EXPECT_EQ(played()[1].type, engine::HapticType::Failure);
}

TEST_F(HapticManagerTest, ADeviceWithoutHapticsDoesNotBuzzInstead) {
  world().service<engine::Haptics>().recording()->SetSupportsHaptics(false);
  HapticManager::CallHaptic(world(), HapticTypes::Success);
  EXPECT_TRUE(played().empty());
}

TEST_F(HapticManagerTest, OnRepeatLetsOneThroughOncePerDelayOfGameTime) {
  // 60 frames a second: game time first passes 0.11 s at frame 7, and passes
  // the last one's time + 0.11 s seven frames after each.
  const std::vector<int> through = RepeatEachFrame(30, 0.11f);
  // The calls that pass are at frames 7, 14, 21 and 28; the next would be 35, beyond the 30 run.
  ASSERT_EQ(through.size(), 4u);
  EXPECT_EQ(through[0], 7);
  for (std::size_t i = 1; i < through.size(); ++i) EXPECT_EQ(through[i] - through[i - 1], 7);
}

TEST_F(HapticManagerTest, AtTimeScaleZeroNoneGetsThroughUntilTimeRunsAgain) {
  // Ten frames are about 0.167 s, room for one delay of 0.1 s but not two.
  RepeatEachFrame(10, 0.1f);
  const std::size_t before = played().size();
  ASSERT_EQ(before, 1u);
  world().time().SetTimeScale(0);
  // Game time stands still at scale 0, so the time since the last call never reaches the delay,
  // however many frames run.
  EXPECT_TRUE(RepeatEachFrame(60, 0.1f).empty());
  world().time().SetTimeScale(1);
  EXPECT_FALSE(RepeatEachFrame(10, 0.1f).empty());
}

TEST_F(HapticManagerTest, WithVibrationsOffTheDelayStillRuns) {
  SaveManager::saveContainer.settings.isVibrationsOn = false;
  // 40 frames are about 0.67 s, past the 0.5 s delay, so the call below is due. It plays nothing
  // but still records its time.
  Step(40);
  HapticManager::CallHapticOnRepeat(world(), HapticTypes::LightImpact, 0.5f);
  EXPECT_TRUE(played().empty());
  const float taken = HapticManager::lastTimeUsed;
  EXPECT_NEAR(taken, 40.f / 60.f, 1e-4f);
  SaveManager::saveContainer.settings.isVibrationsOn = true;
  // Only 0.17 s after the recorded time, so the call is held back although vibrations are on
  // again, and the time stays as it was.
  Step(10);
  HapticManager::CallHapticOnRepeat(world(), HapticTypes::LightImpact, 0.5f);
  EXPECT_TRUE(played().empty());
  EXPECT_EQ(HapticManager::lastTimeUsed, taken);
  // Now 40 frames, about 0.67 s, have passed since the recorded time, and the call plays.
  Step(30);
  HapticManager::CallHapticOnRepeat(world(), HapticTypes::LightImpact, 0.5f);
  EXPECT_EQ(played().size(), 1u);
}

}  // namespace
}  // namespace ZIDIV
