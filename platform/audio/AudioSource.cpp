/*
 * Turns a component's clip and settings into voices held by the world's AudioSystem. The settings
 * live in the fields here, and a change of volume, pitch or mute asks the system to refresh the
 * voices already sounding. Only the voice started by Play() is remembered, in main_; one-shots are
 * reached through the source they belong to.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

namespace engine {

// May be null, which every caller here tests for, so a setting still lands in its field without an
// audio system.
AudioSystem* AudioSource::system() const { return world().findService<AudioSystem>(); }

void AudioSource::SetVolume(float volume) {
  volume_ = std::isnan(volume) ? 0.f : Mathf::Clamp01(volume);
  if (auto* audio = system()) audio->Refresh(*this);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::isnan(pitch) ? 1.f : Mathf::Clamp(pitch, -3.f, 3.f);
  if (auto* audio = system()) audio->Refresh(*this);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (auto* audio = system()) audio->Refresh(*this);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning(name() + ": a disabled audio source cannot play");
    return;
  }
  if (!clip_) return;
  AudioSystem& audio = world().service<AudioSystem>();
  // Replaces the source's own voice alone, so one-shots layered over it play on.
  audio.StopVoice(main_);
  main_ = audio.Start(*this, clip_, 1, loop_, false);
}

void AudioSource::Stop() {
  // Voice ids start at 1, so 0 matches nothing and time() reads 0 until the next Play().
  main_ = 0;
  if (auto* audio = system()) audio->StopVoices(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) {
    Log::Warning(name() + ": PlayOneShot without a clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning(name() + ": a disabled audio source cannot play");
    return;
  }
  world().service<AudioSystem>().Start(*this, std::move(clip), volumeScale, false, true);
}

bool AudioSource::isPlaying() const {
  const auto* audio = system();
  return audio && audio->AnyPlaying(*this);
}

float AudioSource::time() const {
  const auto* audio = system();
  return audio ? audio->PositionOf(main_) : 0.f;
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  main_ = 0;
  if (auto* audio = system()) audio->StopVoices(*this);
}

}  // namespace engine
