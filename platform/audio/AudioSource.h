#pragma once
#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

namespace engine {

class AudioClip;
class AudioSystem;

// Plays clips at its object. Play() restarts its own clip; PlayOneShot
// layers a clip over whatever the source is playing, at a volume scale.
// Disabling the source (or its object) stops all of its sounds.
class AudioSource : public Component {
 public:
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);  // playback speed, clamped to [-3, 3]; 0 holds the sound
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  // Plays the clip each time the source is enabled.
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  void Play();
  void Stop();  // its own clip and every one-shot
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
  // Its own clip or a one-shot is sounding (for a clip's length over |pitch|).
  bool isPlaying() const;
  float time() const;  // seconds into its own clip

  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioSystem* system() const;

  std::shared_ptr<AudioClip> clip_;
  VoiceId main_ = 0;
  float volume_ = 1;
  float pitch_ = 1;
  bool mute_ = false;
  bool loop_ = false;
  bool playOnAwake_ = true;
};

}  // namespace engine
