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
  std::string s_SoundEffectName;  ///<  the name PlaySoundEffect plays it by
  std::shared_ptr<engine::AudioClip> Audio_Clip;  ///<  the sound
  float volume = 1;  ///<  of the one-shot, 0 to 1
  bool hasVariablePitch = false;  ///<  a designer's note; playback does not vary the pitch
  float pitchMin = 1;  ///<  a designer's note
  float pitchMax = 1;  ///<  a designer's note
};

}  // namespace ZIDIV
