/*
 * Keeps the list of playing voices and mirrors each change to it on the current device. Start()
 * adds a voice under a fresh id, the setters push new volumes and pitches, and Frame() advances
 * every position by real time to decide when a voice is over. The system keeps this time itself
 * and never asks the device, so voices end alike on a silent device and a sounding one.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

namespace engine {

AudioSystem::AudioSystem(World& world) : System(world), device_(std::make_unique<RecordingAudioDevice>()) {
  voices_.reserve(64);  // the voices a busy arena has at once: a shot or a cry in play allocates nothing
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
  if (!device) return;
  // The old device must be told before the assignment below destroys it. The voices keep their
  // ids, so later stops and refreshes reach the new device.
  for (const Active& voice : voices_) device_->Stop(voice.id);
  device_ = std::move(device);
  // What was playing goes on on the new device, from the top of its clip.
  for (const Active& voice : voices_) {
    const AudioSource* source = voice.source.get();
    if (!source) continue;
    device_->Play({voice.id, voice.clip, source->name(), VolumeOf(voice), source->pitch(), voice.loop, false,
                   world().time().realtimeSinceStartup()});
  }
}

RecordingAudioDevice* AudioSystem::recording() const { return dynamic_cast<RecordingAudioDevice*>(device_.get()); }

void AudioSystem::SetListenerVolume(float volume) {
  listenerVolume_ = std::isnan(volume) ? 0.f : Mathf::Clamp01(volume);
  RefreshAll();
}

void AudioSystem::SetListenerMuted(bool muted) {
  listenerMuted_ = muted;
  RefreshAll();
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& relativePath) {
  if (auto it = clips_.find(relativePath); it != clips_.end()) return it->second;
  std::string error;
  auto clip = AudioClip::LoadWav(world().app().contentPath() / relativePath, &error);
  if (!clip) Log::Error("Audio clip not loaded: " + error);
  // A failed load is stored too, as null, so asking again neither reads the file nor logs a second
  // time.
  clips_.emplace(relativePath, clip);
  return clip;
}

// The product of source volume, voice scale and listener volume: 0.5 * 0.8 * 0.5 gives 0.2. The
// scale has no upper limit, so the result can pass 1.
float AudioSystem::VolumeOf(const Active& voice) const {
  const AudioSource* source = voice.source.get();
  if (!source || listenerMuted_ || source->mute()) return 0;
  return source->volume() * voice.volumeScale * listenerVolume_;
}

VoiceId AudioSystem::Start(const AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale,
                           bool loop, bool oneShot) {
  const VoiceId id = nextId_++;
  // The clip is copied here because the call below moves it away. The voice goes in first so that
  // VolumeOf() can work from its stored scale.
  voices_.push_back({id, &source, clip, std::isnan(volumeScale) ? 0.f : std::max(volumeScale, 0.f), loop, 0.0});
  device_->Play({id, std::move(clip), source.name(), VolumeOf(voices_.back()), source.pitch(), loop, oneShot,
                 world().time().realtimeSinceStartup()});
  return id;
}

void AudioSystem::StopVoice(VoiceId id) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Active& v) { return v.id == id; });
  if (it == voices_.end()) return;
  voices_.erase(it);
  device_->Stop(id);
}

void AudioSystem::StopVoices(const AudioSource& source) {
  // One pass takes out the source's own voice and its one-shots alike, stopping each on the device
  // as it goes.
  std::erase_if(voices_, [&](const Active& v) {
    if (v.source != &source) return false;
    device_->Stop(v.id);
    return true;
  });
}

bool AudioSystem::IsPlaying(VoiceId id) const {
  return id != 0 && std::any_of(voices_.begin(), voices_.end(), [id](const Active& v) { return v.id == id; });
}

bool AudioSystem::AnyPlaying(const AudioSource& source) const {
  return std::any_of(voices_.begin(), voices_.end(), [&](const Active& v) { return v.source == &source; });
}

float AudioSystem::PositionOf(VoiceId id) const {
  auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Active& v) { return v.id == id; });
  return it == voices_.end() ? 0.f : static_cast<float>(it->position);
}

void AudioSystem::Refresh(const AudioSource& source) {
  for (const Active& voice : voices_) {
    if (voice.source != &source) continue;
    device_->SetVolume(voice.id, VolumeOf(voice));
    device_->SetPitch(voice.id, source.pitch());
  }
}

void AudioSystem::RefreshAll() {
  // The listener has no pitch, so volumes are all that need sending.
  for (const Active& voice : voices_) device_->SetVolume(voice.id, VolumeOf(voice));
}

void AudioSystem::Frame() {
  const double dt = world().time().unscaledDeltaTime();
  std::erase_if(voices_, [&](Active& v) {
    // A source destroyed before it was ever enabled never stopped its voices.
    const AudioSource* source = v.source.get();
    if (!source) {
      device_->Stop(v.id);
      return true;
    }
    const double length = v.clip->length();
    // The size of the pitch counts, so -2 runs through a clip as fast as 2, and a pitch of 0
    // leaves the position where it is and the voice alive.
    v.position += dt * std::fabs(source->pitch());
    if (v.position < length) return false;
    if (v.loop && length > 0) {
      // Keeps the overshoot so that the loop stays in time: in a 2 second clip, 2.3 becomes 0.3. A
      // clip of no length would make fmod give NaN, so it ends below even when looping.
      v.position = std::fmod(v.position, length);
      return false;
    }
    device_->Stop(v.id);
    return true;
  });
}

void AudioSystem::Shutdown() {
  for (const Active& voice : voices_) device_->Stop(voice.id);
  voices_.clear();
}

}  // namespace engine
