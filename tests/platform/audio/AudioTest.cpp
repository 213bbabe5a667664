/*
 * Checks WAV loading and the playing of sounds by audio sources. The helpers build WAV files in
 * memory and write them to a temporary folder for the loader to read. The source tests share a
 * fixture whose audio system plays into a recording device, so they can inspect which sounds were
 * started, at what volume and whether they still run. Time moves only when a test steps the world,
 * which makes the order of play, step and check calls significant.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Log.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/SceneFixture.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the lowest `size` bytes of v, least significant first, as WAV requires, whatever the byte
// order of the host. Put(out, 8000, 2) appends 0x40, 0x1F.
void Put(Bytes& out, std::uint32_t v, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Byte by byte: gcc 12 misreads a ranged insert into an empty vector as an overflow at -O2.
void Put(Bytes& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A WAV file: a format chunk and a data chunk holding `data`.
Bytes Wav(std::uint16_t format, int channels, int rate, int bits, const Bytes& data) {
  Bytes out;
  Put(out, "RIFF");
  // The RIFF size leaves out its own 8 byte header: 4 for the WAVE tag, 24 for the format chunk
  // and 8 for the data chunk's header make 36, plus the samples.
  Put(out, static_cast<std::uint32_t>(36 + data.size()), 4);
  Put(out, "WAVE");
  Put(out, "fmt ");
  Put(out, 16, 4);
  Put(out, format, 2);
  Put(out, static_cast<std::uint32_t>(channels), 2);
  Put(out, static_cast<std::uint32_t>(rate), 4);
  // Bytes per second, followed by bytes per frame: 8000 Hz stereo at 16 bits gives 32000 and 4.
  Put(out, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
  Put(out, static_cast<std::uint32_t>(channels * bits / 8), 2);
  Put(out, static_cast<std::uint32_t>(bits), 2);
  Put(out, "data");
  Put(out, static_cast<std::uint32_t>(data.size()), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes Pcm16(const std::vector<std::int16_t>& samples) {
  Bytes out;
  for (std::int16_t s : samples) Put(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

Bytes Float32(const std::vector<float>& samples) {
  Bytes out;
  for (float s : samples) {
    std::uint32_t bits;
    // Copies the bit pattern, since a cast to an integer would convert the value and drop the
    // fraction.
    std::memcpy(&bits, &s, 4);
    Put(out, bits, 4);
  }
  return out;
}

void Write(const std::filesystem::path& path, const Bytes& bytes) {
  // The stream is a temporary, so the file is flushed and closed when this statement ends and can
  // be read straight away.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

TEST(AudioClip, LoadsPcm16AndFloatWavFiles) {
  engine::testing::TempFolder folder;
  // Six values over two channels make three frames, which is what samples() counts. Integers are
  // divided by 32768, so 16384 becomes 0.5 and -32768 exactly -1, while 32767 stays just below 1.
  Write(folder / "shot.wav", Wav(1, 2, 8000, 16, Pcm16({0, 16384, -32768, 32767, 8192, -8192})));
  Write(folder / "coin.wav", Wav(3, 1, 4, 32, Float32({0.25f, -0.5f, 1.f, 0.f})));
  std::string error;

  auto shot = AudioClip::LoadWav(folder / "shot.wav", &error);
  ASSERT_TRUE(shot) << error;
  EXPECT_EQ(shot->name, "shot");
  EXPECT_EQ(shot->channels(), 2);
  EXPECT_EQ(shot->frequency(), 8000);
  EXPECT_EQ(shot->samples(), 3);
  EXPECT_FLOAT_EQ(shot->length(), 3.f / 8000);
  EXPECT_EQ(shot->data(), (std::vector<float>{0, 0.5f, -1, 32767.f / 32768, 0.25f, -0.25f}));

  auto coin = AudioClip::LoadWav(folder / "coin.wav", &error);
  ASSERT_TRUE(coin) << error;
  EXPECT_EQ(coin->data(), (std::vector<float>{0.25f, -0.5f, 1.f, 0.f}));
  EXPECT_FLOAT_EQ(coin->length(), 1.f);
}

TEST(AudioClip, BrokenWavFilesGiveAClearReason) {
  const Bytes good = Wav(1, 1, 8000, 16, Pcm16({1, 2, 3, 4}));
  // Four 16 bit samples take 8 bytes; dropping 3 leaves the 5 of 8 that the expected message
  // names.
  Bytes cut(good.begin(), good.end() - 3);
  // The first 36 bytes are the 12 byte RIFF header and the 24 byte format chunk, so the file ends
  // just before the data chunk.
  Bytes noData(good.begin(), good.begin() + 36);
  Bytes garbage{'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    Bytes bytes;
    std::string reason;
  };
  const Case cases[] = {
      {garbage, "not a WAV file"},
      {cut, "the 'data' chunk is cut short (5 of 8 bytes)"},
      {noData, "no data chunk"},
      {Wav(2, 1, 8000, 4, Bytes(16, 0)), "unsupported sample format 2"},
      {Wav(1, 1, 8000, 12, Bytes(16, 0)), "unsupported sample size of 12 bits"},
      {Wav(1, 0, 8000, 16, Bytes(16, 0)), "bad channel count 0"},
      {Wav(1, 1, 0, 16, Bytes(16, 0)), "bad sample rate 0"},
  };
  engine::testing::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Write(folder / "bad.wav", c.bytes);
    std::string error;
    EXPECT_EQ(AudioClip::LoadWav(folder / "bad.wav", &error), nullptr);
    // Compares only the start of the message, the path and then the reason, so the loader may add
    // detail after it.
    EXPECT_EQ(error.rfind((folder / "bad.wav").string() + ": " + c.reason, 0), 0u) << error;
  }
  std::string error;
  EXPECT_EQ(AudioClip::LoadWav(folder / "missing.wav", &error), nullptr);
  EXPECT_NE(error.find("missing.wav: not found"), std::string::npos) << error;
}

class AudioSourceTest : public testing_support::SceneFixture {
 protected:
  AudioSourceTest() {
    source_ = Make("SoundManager")->AddComponent<AudioSource>();
    source_->SetVolume(0.8f);
  }

  // A silent mono clip at 1000 samples a second, so 0.5 seconds becomes 500 samples.
  static std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    return AudioClip::Create(name, std::vector<float>(static_cast<std::size_t>(seconds * 1000)), 1, 1000);
  }
  AudioSystem& audio() { return world().service<AudioSystem>(); }
  // Entries stay in the list in starting order after a sound ends, so an index keeps naming the
  // same sound throughout a test.
  const std::vector<PlayedSound>& played() { return audio().recording()->played(); }

  AudioSource* source_;
};

TEST_F(AudioSourceTest, OneShotsOverlapAndAreRecordedWithTheirVolume) {
  source_->PlayOneShot(Clip("Button", 0.5f), 0.5f);
  Step();
  source_->PlayOneShot(Clip("Coin", 1.f), 1.f);
  ASSERT_EQ(played().size(), 2u);
  EXPECT_EQ(played()[0].clip, "Button");
  // The source's volume of 0.8 from the fixture times the one-shot's own 0.5.
  EXPECT_FLOAT_EQ(played()[0].volume, 0.4f);
  EXPECT_EQ(played()[1].clip, "Coin");
  EXPECT_FLOAT_EQ(played()[1].volume, 0.8f);
  EXPECT_TRUE(played()[1].oneShot);
  EXPECT_EQ(audio().recording()->playingCount(), 2);

  // 0.6 seconds outlasts the half second clip but not the one second clip. The next 0.5 brings the
  // total to 1.1, past the end of both.
  StepSeconds(0.6f);
  EXPECT_FALSE(played()[0].playing) << "its half second is over";
  EXPECT_TRUE(source_->isPlaying());
  StepSeconds(0.5f);
  EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, MuteSilencesWhatPlaysAndWhatComes) {
  source_->SetClip(Clip("Music", 10));
  source_->SetLoop(true);
  source_->Play();
  source_->SetMute(true);
  source_->PlayOneShot(Clip("Shot", 1));
  // `currentVolume` follows later changes, so it shows the mute on a sound already playing;
  // `volume` shows that the shot began silent.
  EXPECT_EQ(played()[0].currentVolume, 0.f);
  EXPECT_EQ(played()[1].volume, 0.f);

  source_->SetMute(false);
  audio().SetListenerMuted(true);
  EXPECT_EQ(played()[0].currentVolume, 0.f) << "the listener's mute silences every source";
  audio().SetListenerMuted(false);
  EXPECT_FLOAT_EQ(played()[0].currentVolume, 0.8f);
  EXPECT_TRUE(source_->isPlaying()) << "muted sounds go on playing";
}

TEST_F(AudioSourceTest, PlayRestartsStopEndsEverythingAndDisablingStops) {
  source_->SetClip(Clip("Engine", 1));
  source_->Play();
  StepSeconds(0.5f);
  EXPECT_NEAR(source_->time(), 0.5f, 0.02f);
  // Playing again rewinds the source's clip and replaces its voice, so the count stays at one,
  // unlike one-shots, which overlap.
  source_->Play();
  EXPECT_EQ(source_->time(), 0.f);
  EXPECT_EQ(audio().recording()->playingCount(), 1);

  source_->PlayOneShot(Clip("Shot", 1));
  // Ends the source's own clip and the one-shot together.
  source_->Stop();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(audio().recording()->playingCount(), 0);

  source_->Play();
  source_->gameObject().SetActive(false);
  EXPECT_EQ(audio().recording()->playingCount(), 0);
}

TEST_F(AudioSourceTest, PitchSetsThePlaybackSpeedAndPauseDoesNotStopAudio) {
  // At double speed the one second clip lasts 0.5 seconds, so it still plays after 0.45 and is
  // over after 0.55. The time scale of zero shows that game time does not drive playback.
  source_->SetPitch(2);
  world().time().SetTimeScale(0);
  source_->PlayOneShot(Clip("Whoosh", 1));
  StepSeconds(0.45f);
  EXPECT_TRUE(source_->isPlaying());
  StepSeconds(0.1f);
  EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, ASourceGoneBeforeItWasEverEnabledLeavesNoVoiceBehind) {
  {
    // The sound is requested and the object destroyed inside the scope, before the source has been
    // enabled.
    World::ConstructionScope scope(world());
    GameObject* speaker = Make("speaker");
    speaker->AddComponent<AudioSource>()->PlayOneShot(Clip("Shot", 1));
    world().Destroy(speaker);
  }
  Step(2);
  // Both sides are checked: the system's own voices and what the device is still playing.
  EXPECT_EQ(audio().voiceCount(), 0);
  EXPECT_EQ(audio().recording()->playingCount(), 0);
}

TEST_F(AudioSourceTest, ClipsLoadFromTheContentFolderOnce) {
  engine::testing::TempFolder content;
  std::filesystem::create_directories(content / "sounds");
  Write(content / "sounds" / "shot.wav", Wav(1, 1, 8000, 16, Pcm16({0, 0})));
  // Has to come before the first load, because clip names are resolved against this folder.
  world().app().SetContentPath(content.path());

  auto clip = audio().LoadClip("sounds/shot.wav");
  ASSERT_TRUE(clip);
  // Compares pointers: the second request returns the same clip object.
  EXPECT_EQ(audio().LoadClip("sounds/shot.wav"), clip);

  LogCapture log;
  EXPECT_EQ(audio().LoadClip("sounds/none.wav"), nullptr);
  EXPECT_EQ(audio().LoadClip("sounds/none.wav"), nullptr);
  // Two failed requests log one error, so a failure is remembered as well.
  EXPECT_EQ(log.errors(), 1);
  EXPECT_TRUE(log.Contains("none.wav: not found"));
}

}  // namespace
}  // namespace engine
