#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

using VoiceId = std::uint32_t;

// One sound playing: a clip on a source at an effective volume (source
// volume, one-shot scale, mute and listener volume folded in).
struct Voice {
  VoiceId id = 0;
  std::shared_ptr<const AudioClip> clip;
  std::string source;  // the source's object name, for logs and records
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool oneShot = false;
  double startTime = 0;  // real seconds since start-up
};

// Where voices sound. The audio service decides when a voice starts and
// ends (it keeps each voice's playback position itself, so headless runs
// agree with windowed ones); a device only makes the sound.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void Play(const Voice& voice) = 0;
  // The voice was stopped, or its clip has played out.
  virtual void Stop(VoiceId id) = 0;
  virtual void SetVolume(VoiceId id, float volume) = 0;
  virtual void SetPitch(VoiceId id, float pitch) = 0;
};

}  // namespace engine
