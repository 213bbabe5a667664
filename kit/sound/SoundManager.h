#pragma once
#include <memory>
#include <string_view>

#include "kit/sound/SoundSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace ZIDIV {

/// Plays the named one-shots of its settings on one audio source, unless the
/// player has switched sounds off in the saved record. The first manager
/// stays; a later one removes itself.
class SoundManager : public engine::Component {
 public:
  static inline SoundManager* Instance = nullptr;  ///< null once that manager is destroyed

  engine::Ref<engine::AudioSource> AuS_SoundsEffects;  ///<  the source every one-shot plays on
  std::shared_ptr<SoundSettings> soundSettings;  ///<  the named effects

  void Awake() override;
  void OnDestroy() override;

  /// Every listed effect of that exact name, overlapping whatever plays.
  static void PlaySoundEffect(std::string_view _SoundName);
  /// PlaySoundEffect("Button"), for buttons to bind.
  void PlaySoundUIButton();
};

}  // namespace ZIDIV
