#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace engine {

struct PlayedSound {
  VoiceId id = 0;
  std::string clip;
  std::string source;
  float volume = 0;         // when it started
  float currentVolume = 0;  // after later changes (mute, volume)
  float pitch = 1;
  bool loop = false;
  bool oneShot = false;
  double time = 0;  // real seconds since start-up when it started
  bool playing = true;
};

// The headless device: it plays nothing and remembers everything that
// would have sounded, for tests and for the runner's trace.
class RecordingAudioDevice : public AudioDevice {
 public:
  RecordingAudioDevice();
  void Play(const Voice& voice) override;
  void Stop(VoiceId id) override;
  void SetVolume(VoiceId id, float volume) override;
  void SetPitch(VoiceId id, float pitch) override;

  // The sounds played, oldest first; the most recent kMaxRecorded at least.
  const std::vector<PlayedSound>& played() const { return played_; }
  static constexpr std::size_t kMaxRecorded = 8192;
  int playingCount() const;
  void Clear() { played_.clear(); }

 private:
  PlayedSound* Find(VoiceId id);

  std::vector<PlayedSound> played_;
};

}  // namespace engine
