#include "platform/audio/RecordingAudioDevice.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"

namespace engine {

RecordingAudioDevice::RecordingAudioDevice() {
  played_.reserve(kMaxRecorded);  // all it keeps, made once: sounds in play grow nothing
}

void RecordingAudioDevice::Play(const Voice& voice) {
  // A long headless run must not grow without end: the oldest half of a full record goes.
  if (played_.size() >= kMaxRecorded) played_.erase(played_.begin(), played_.begin() + kMaxRecorded / 2);
  played_.push_back({voice.id, voice.clip ? voice.clip->name : std::string(), voice.source, voice.volume,
                     voice.volume, voice.pitch, voice.loop, voice.oneShot, voice.startTime, true});
}

PlayedSound* RecordingAudioDevice::Find(VoiceId id) {
  auto it = std::find_if(played_.rbegin(), played_.rend(), [id](const PlayedSound& s) { return s.id == id; });
  return it == played_.rend() ? nullptr : &*it;
}

void RecordingAudioDevice::Stop(VoiceId id) {
  if (PlayedSound* sound = Find(id)) sound->playing = false;
}

void RecordingAudioDevice::SetVolume(VoiceId id, float volume) {
  if (PlayedSound* sound = Find(id)) sound->currentVolume = volume;
}

void RecordingAudioDevice::SetPitch(VoiceId id, float pitch) {
  if (PlayedSound* sound = Find(id)) sound->pitch = pitch;
}

int RecordingAudioDevice::playingCount() const {
  return static_cast<int>(std::count_if(played_.begin(), played_.end(), [](const PlayedSound& s) { return s.playing; }));
}

}  // namespace engine
