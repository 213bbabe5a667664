#pragma once
#include <memory>
#include <string>

namespace engine {
class AudioClip;
}

namespace ZIDIV {

/// One named one-shot. The pitch values are the designer's notes: playback
/// keeps the audio source's own pitch.
class SoundEffect {
 public:
  std::string s_SoundEffectName;
  std::shared_ptr<engine::AudioClip> Audio_Clip;
  float volume = 1;
  bool hasVariablePitch = false;
  float pitchMin = 1;
  float pitchMax = 1;
};

}  // namespace ZIDIV
