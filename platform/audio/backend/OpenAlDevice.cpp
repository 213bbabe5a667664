/*
 * Carries out the device calls with one OpenAL source per voice and one shared buffer per clip.
 * Play() finds or uploads the buffer, makes a source, records it under the voice's id and lets
 * SetPitch() start it; later calls look the source up by that id. If the constructor gets no
 * device or context, context_ stays null, Play() returns at once and the other calls find no
 * source to act on.
 */
#include "platform/audio/backend/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

ALCdevice* AsDevice(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* AsContext(void* p) { return static_cast<ALCcontext*>(p); }

// The sound library and the system's below it write their own lines to the
// error stream while they look for a device (eleven on a machine without
// sound); the game says what matters in one line of its own.
class QuietErrors {
 public:
  QuietErrors() {
#if !defined(__EMSCRIPTEN__)
    // Flushed before the switch, so text already buffered still reaches the real error stream. The
    // redirection holds for the whole process, so the object should live no longer than the call
    // it silences.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int sink = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
    if (sink >= 0) close(sink);
#endif
  }
  ~QuietErrors() {
#if !defined(__EMSCRIPTEN__)
    std::fflush(stderr);
    // Without a saved copy the stream was never redirected, so there is nothing to put back.
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
#endif
  }
  // A copy would restore and close the same descriptor twice.
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  int saved_ = -1;
};

// Scales by 32767 on both sides, so 1 gives 32767, -1 gives -32767 and 0.5 rounds to 16384.
// Infinities and NaN become silence before the clamp.
std::int16_t ToPcm(float sample) {
  const float clamped = std::clamp(std::isfinite(sample) ? sample : 0.f, -1.f, 1.f);
  return static_cast<std::int16_t>(std::lround(clamped * 32767.f));
}

}  // namespace

OpenAlDevice::OpenAlDevice() {
  // Its later complaints too, unless someone asked for them.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  ALCdevice* device = nullptr;
  {
    QuietErrors quiet;
    device = alcOpenDevice(nullptr);
  }
  if (!device) {
    Log::Warning("No sound device: the game runs silent");
    return;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    Log::Warning("The sound device would not start: the game runs silent");
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return;
  }
  // Set only once both steps have worked, so a non-null context_ means the device is usable and
  // the destructor has something to release.
  device_ = device;
  context_ = context;
  alListener3f(AL_POSITION, 0, 0, 0);
  alListenerf(AL_GAIN, 1);
}

OpenAlDevice::~OpenAlDevice() {
  if (!context_) return;
  // Sources go before buffers because OpenAL refuses to delete a buffer still attached to a
  // source. The context is then made not current before it is destroyed, and the device closes
  // last.
  for (const auto& [voice, source] : sources_) {
    alSourceStop(source);
    alDeleteSources(1, &source);
  }
  for (const auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(AsContext(context_));
  alcCloseDevice(AsDevice(device_));
}

// Returns the clip's buffer, converting and uploading it on first use, or 0 on failure. The map is
// keyed by address and holds the clip weakly, so a cached sound does not keep its clip alive.
unsigned int OpenAlDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  auto it = buffers_.find(clip.get());
  // A clip freed and another made at its address gets a fresh buffer.
  if (it != buffers_.end() && !it->second.clip.expired()) return it->second.id;

  const int channels = clip->channels();
  const int outChannels = channels == 2 ? 2 : 1;
  const std::vector<float>& data = clip->data();
  const std::size_t frames = static_cast<std::size_t>(clip->samples());
  std::vector<std::int16_t> pcm(frames * static_cast<std::size_t>(outChannels));
  for (std::size_t f = 0; f < frames; ++f) {
    if (outChannels == 2) {
      pcm[f * 2] = ToPcm(data[f * 2]);
      pcm[f * 2 + 1] = ToPcm(data[f * 2 + 1]);
      continue;
    }
    // Mono, or more channels than OpenAL takes: mixed down to one.
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += data[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
    // The average, not the sum, so full channels cannot clip: four samples of 0.4, 0.2, 0 and 0.2
    // give 0.2.
    pcm[f] = ToPcm(sum / static_cast<float>(channels));
  }
  ALuint id = 0;
  // OpenAL holds an error until it is read, so an old one is cleared here to keep it from being
  // blamed on this upload.
  alGetError();
  alGenBuffers(1, &id);
  alBufferData(id, outChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
  if (alGetError() != AL_NO_ERROR) {
    Log::Warning("Sound '" + clip->name + "' could not be handed to the sound device");
    alDeleteBuffers(1, &id);
    // Nothing is stored for the failed clip, so its next play tries the upload again.
    return 0;
  }
  if (it != buffers_.end()) alDeleteBuffers(1, &it->second.id);
  buffers_[clip.get()] = {clip, id};
  return id;
}

void OpenAlDevice::Play(const Voice& voice) {
  if (!context_ || !voice.clip || voice.clip->samples() == 0) return;
  // Frees any source already under this id, which the assignment to sources_ below would otherwise
  // leak.
  Stop(voice.id);
  const ALuint buffer = BufferFor(voice.clip);
  if (!buffer) return;
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    if (!sourceLimitLogged_) Log::Warning("The sound device has no more voices: some sounds are dropped");
    sourceLimitLogged_ = true;
    return;
  }
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0, 0, 0);
  alSourcei(source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_GAIN, std::max(voice.volume, 0.f));
  sources_[voice.id] = source;
  // Starts the sound, and must follow the entry in sources_ because it looks the source up there.
  // With a pitch near 0 the source waits unstarted until a later pitch sets it going.
  SetPitch(voice.id, voice.pitch);
}

void OpenAlDevice::Stop(VoiceId id) {
  auto it = sources_.find(id);
  if (it == sources_.end()) return;
  alSourceStop(it->second);
  alDeleteSources(1, &it->second);
  sources_.erase(it);
}

void OpenAlDevice::SetVolume(VoiceId id, float volume) {
  if (auto it = sources_.find(id); it != sources_.end()) alSourcef(it->second, AL_GAIN, std::max(volume, 0.f));
}

void OpenAlDevice::SetPitch(VoiceId id, float pitch) {
  auto it = sources_.find(id);
  if (it == sources_.end()) return;
  const ALuint source = it->second;
  const float speed = std::fabs(pitch);
  ALint state = AL_INITIAL;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  // OpenAL wants a pitch above zero, so anything under 0.001 pauses instead. Going from 1 to 0 and
  // then to -1.5 pauses the voice, then resumes it from the same place at 1.5.
  if (speed < 1e-3f) {
    if (state == AL_PLAYING) alSourcePause(source);
    return;
  }
  alSourcef(source, AL_PITCH, speed);
  // A held or new voice starts; one that has played out stays over.
  if (state == AL_INITIAL || state == AL_PAUSED) alSourcePlay(source);
}

bool OpenAlDevice::IsSounding(VoiceId id) const {
  auto it = sources_.find(id);
  if (it == sources_.end()) return false;
  // A source that has played out keeps its entry until Stop(), so being in the map is not enough
  // and its state has to be asked for.
  ALint state = AL_STOPPED;
  alGetSourcei(it->second, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

}  // namespace engine
