/*
 * Plays one level through the menus with the bot, then checks the pitch and volume of each sound
 * the recording device kept. The effects are grouped by clip, while the music is set apart so that
 * its volume can be compared with the quietest effect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/runner/GameSession.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "tests/support/SceneFixture.h"

namespace {

// A level played through the flow, heard on the recording device.
TEST(GameSound, HitsExplosionsAndDeathsVaryInPitchAndTheMusicSitsUnderThem) {
  RunnerOptions o;
  o.headless = true;
  o.seed = 3;
  o.dataDir = testing_support::MakeTempDir("sound-pitch").string();
  o.maxLevelSeconds = 300;
  o.flow = true;
  o.bot = true;
  GameSession session(o);
  session.PlayThroughFlow(1);
  std::map<std::string, std::set<float>> pitches;
  // Music at -1 means it was never heard, which the later assertion catches. The effect volume
  // starts at 1 and can only go down.
  float music = -1, quietestEffect = 1;
  for (const engine::PlayedSound& s : session.world().service<engine::AudioSystem>().recording()->played()) {
    if (s.clip == "music") {
      music = s.volume;
      continue;
    }
    pitches[s.clip].insert(s.pitch);
    if (s.clip == "hit" || s.clip == "explosion" || s.clip == "death") quietestEffect = std::min(quietestEffect, s.volume);
  }
  for (const char* clip : {"hit", "explosion", "death"}) {
    SCOPED_TRACE(clip);
    const std::set<float>& heard = pitches[clip];
    ASSERT_FALSE(heard.empty());
    EXPECT_GE(*heard.begin(), 0.9f) << "slightly, never far off";
    EXPECT_LE(*heard.rbegin(), 1.1f);
    // A set drops equal pitches, so a size above 1 means at least two different ones were heard.
    EXPECT_GT(heard.size(), 1u) << "repeats differ";
  }
  EXPECT_EQ(pitches["shot"], std::set<float>{1.f}) << "the gun's own rhythm stays steady";
  ASSERT_GE(music, 0);
  // If the quietest effect played at 0.8, the music would have to stay below 0.4.
  EXPECT_LT(music, quietestEffect * 0.5f) << "the music sits well under the effects";
}

}  // namespace
