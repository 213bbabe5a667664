#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/core/System.h"

namespace engine {

class AudioClip;
class RecordingAudioDevice;

// Plays audio sources' voices on a device and ends them when their clips
// have played out. Audio runs on real time: it goes on while the game is
// paused. Starts with the headless recording device; the windowed build
// puts the sound device in its place.
class AudioSystem : public System {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  void Frame() override;
  void Shutdown() override;

  void SetDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& device() { return *device_; }
  // The recording device, or null when another device is in place.
  RecordingAudioDevice* recording() const;

  // The listener: scales every voice; muted, everything is silent (and
  // keeps playing, so unmuting resumes the sounds where they are).
  float listenerVolume() const { return listenerVolume_; }
  void SetListenerVolume(float volume);
  bool listenerMuted() const { return listenerMuted_; }
  void SetListenerMuted(bool muted);

  // A WAV clip under the content folder, read once and kept. Null when it
  // cannot be read; the reason is logged once.
  std::shared_ptr<AudioClip> LoadClip(const std::string& relativePath);

  // Voices of audio sources (AudioSource calls these).
  VoiceId Start(const AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale, bool loop,
                bool oneShot);
  void StopVoice(VoiceId id);
  void StopVoices(const AudioSource& source);
  bool IsPlaying(VoiceId id) const;
  bool AnyPlaying(const AudioSource& source) const;
  // Playback position in seconds of the clip, 0 for a voice that is not playing.
  float PositionOf(VoiceId id) const;
  // A source's volume, mute or pitch changed.
  void Refresh(const AudioSource& source);
  int voiceCount() const { return static_cast<int>(voices_.size()); }

 private:
  struct Active {
    VoiceId id;
    Ref<const AudioSource> source;  // empty once the source is gone
    std::shared_ptr<const AudioClip> clip;
    float volumeScale;
    bool loop;
    double position;  // seconds into the clip
  };

  float VolumeOf(const Active& voice) const;
  void RefreshAll();

  std::unique_ptr<AudioDevice> device_;
  std::vector<Active> voices_;
  std::map<std::string, std::shared_ptr<AudioClip>> clips_;
  VoiceId nextId_ = 1;
  float listenerVolume_ = 1;
  bool listenerMuted_ = false;
};

}  // namespace engine
