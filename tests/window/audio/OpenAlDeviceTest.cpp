/*
 * Plays generated tones through OpenAlDevice and checks which voices sound and how many sources
 * are in use, then reads the game's own sound files. The fixture opens the device on OpenAL's null
 * output unless the environment names another, so no sound card is needed. Voices are addressed by
 * the id given to Play, which later calls for stop, volume and pitch repeat.
 */
#include "platform/audio/backend/OpenAlDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/app/Application.h"
#include "platform/audio/AudioClip.h"

namespace engine {
namespace {

// A half-amplitude sine at 8000 samples a second for each channel, interleaved: Tone(2, 2) holds 2
// * 8000 * 2 = 32000 floats.
std::shared_ptr<AudioClip> Tone(float seconds, int channels = 1) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * 8000) * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(static_cast<float>(i) * 0.3f) * 0.5f;
  return AudioClip::Create("tone", std::move(samples), channels, 8000);
}

class OpenAlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "null", 0);
    device_ = std::make_unique<OpenAlDevice>();
    // A skip in SetUp also keeps the test body from running, so the tests can use device_ without
    // asking whether it opened.
    if (!device_->open()) GTEST_SKIP() << "OpenAL has no output here, not even the null one";
  }
  Voice VoiceOf(VoiceId id, std::shared_ptr<AudioClip> clip, bool loop = false) {
    Voice voice;
    voice.id = id;
    voice.clip = std::move(clip);
    voice.loop = loop;
    return voice;
  }
  std::unique_ptr<OpenAlDevice> device_;
};

TEST_F(OpenAlDeviceTest, AVoicePlaysUntilStopped) {
  // Two seconds is long enough for the tone to be still playing when the next line asks.
  device_->Play(VoiceOf(1, Tone(2)));
  EXPECT_TRUE(device_->IsSounding(1));
  EXPECT_EQ(device_->sourceCount(), 1);
  device_->Stop(1);
  EXPECT_FALSE(device_->IsSounding(1));
  // Stopping has to give the source back, not just silence it.
  EXPECT_EQ(device_->sourceCount(), 0);
}

TEST_F(OpenAlDeviceTest, VoicesOverlapAndShareTheirClip) {
  auto clip = Tone(2, 2);
  device_->Play(VoiceOf(1, clip));
  device_->Play(VoiceOf(2, clip));
  device_->Play(VoiceOf(3, Tone(1, 3)));  // more channels than OpenAL takes: mixed down
  EXPECT_TRUE(device_->IsSounding(1));
  EXPECT_TRUE(device_->IsSounding(2));
  EXPECT_TRUE(device_->IsSounding(3));
}

TEST_F(OpenAlDeviceTest, PitchZeroHoldsTheVoiceAndAnotherPitchResumesIt) {
  // Looped, so the voice cannot run out while the test changes its pitch.
  device_->Play(VoiceOf(1, Tone(2), true));
  device_->SetPitch(1, 0);
  EXPECT_FALSE(device_->IsSounding(1));
  // A negative pitch must also leave the voice sounding; only zero holds it.
  device_->SetPitch(1, -1.5f);
  EXPECT_TRUE(device_->IsSounding(1));
  device_->SetVolume(1, 0.25f);
  EXPECT_TRUE(device_->IsSounding(1));
}

TEST_F(OpenAlDeviceTest, UnknownVoicesAndEmptyClipsAreIgnored) {
  device_->Stop(42);
  device_->SetVolume(42, 1);
  device_->SetPitch(42, 1);
  device_->Play(VoiceOf(5, nullptr));
  device_->Play(VoiceOf(6, AudioClip::Create("empty", {}, 1, 8000)));
  // Neither a null clip nor one without samples may take up a source.
  EXPECT_EQ(device_->sourceCount(), 0);
}

// Each of the game's sounds is in content/ and reads as a WAV of some length.
TEST(GameSounds, EverySoundIsInTheContentAndReadable) {
  for (const char* name : {"shot", "hit", "explosion", "death", "bill", "button", "toggle", "music"}) {
    std::string error;
    auto clip = AudioClip::LoadWav(Application::DefaultContentPath() / "sounds" / (std::string(name) + ".wav"), &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_GT(clip->length(), 0.05f) << name;
    EXPECT_LT(clip->length(), 10.f) << name;
    float peak = 0;
    for (float s : clip->data()) peak = std::max(peak, std::fabs(s));
    // The peak bounds catch a file that reads well but is nearly silent, and samples beyond full
    // scale.
    EXPECT_GT(peak, 0.3f) << name;
    EXPECT_LE(peak, 1.f) << name;
  }
}

}  // namespace
}  // namespace engine
