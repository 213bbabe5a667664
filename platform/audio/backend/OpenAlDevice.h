#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/audio/AudioDevice.h"

namespace engine {

// Sounds voices through OpenAL on the default output. Each voice is a
// source playing its clip's buffer (uploaded once per clip as 16-bit mono
// or stereo) at the voice's volume and pitch, unpositioned. With no sound
// device it says so once and stays silent; the game runs on regardless.
//
// OpenAL plays forwards only: a negative pitch plays at its size, and a
// pitch of zero holds the sound where it is.
class OpenAlDevice : public AudioDevice {
 public:
  OpenAlDevice();
  ~OpenAlDevice() override;
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  bool open() const { return context_ != nullptr; }
  int sourceCount() const { return static_cast<int>(sources_.size()); }
  // The voice's source is playing (not held, stopped or played out).
  bool IsSounding(VoiceId id) const;

  void Play(const Voice& voice) override;
  void Stop(VoiceId id) override;
  void SetVolume(VoiceId id, float volume) override;
  void SetPitch(VoiceId id, float pitch) override;

 private:
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    unsigned int id = 0;
  };
  unsigned int BufferFor(const std::shared_ptr<const AudioClip>& clip);

  void* device_ = nullptr;  // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  std::unordered_map<VoiceId, unsigned int> sources_;
  std::map<const AudioClip*, Buffer> buffers_;
  bool sourceLimitLogged_ = false;
};

}  // namespace engine
