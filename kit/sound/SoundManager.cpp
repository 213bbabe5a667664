/*
 * Plays named one-shots through a single live manager, reached by the static Instance that Awake
 * sets and OnDestroy clears. Callers need no manager of their own: the sound switch is tested
 * first, so with sounds off even a missing manager logs nothing.
 */
#include "kit/sound/SoundManager.h"

#include <string>

#include "kit/save/SaveManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ZIDIV {

void SoundManager::Awake() {
  // An Instance already being destroyed does not count, so its successor can take over.
  if (Instance && Instance != this && !Instance->destroying()) {
    world().Destroy(this);
    return;
  }
  Instance = this;
}

void SoundManager::OnDestroy() {
  // A rejected duplicate is destroyed too and must not clear the manager in use.
  if (Instance == this) Instance = nullptr;
}

void SoundManager::PlaySoundEffect(std::string_view _SoundName) {
  if (!SaveManager::saveContainer.settings.isSoundsOn) return;
  const SoundManager* manager = Instance;
  if (!manager) {
    engine::Log::Warning("SoundManager: no manager to play '" + std::string(_SoundName) + "'");
    return;
  }
  engine::AudioSource* source = manager->AuS_SoundsEffects.get();
  if (!manager->soundSettings || !source) {
    engine::Log::Error("SoundManager on '" + manager->name() + "' lacks its sound settings or audio source");
    return;
  }
  // The loop does not stop at a match, so effects sharing a name all play together.
  for (const SoundEffect& effect : manager->soundSettings->Li_SoundEffects) {
    if (effect.s_SoundEffectName != _SoundName) continue;
    if (!effect.Audio_Clip) {
      engine::Log::Error("SoundManager: the effect '" + effect.s_SoundEffectName + "' has no clip");
      continue;
    }
    source->PlayOneShot(effect.Audio_Clip, effect.volume);
  }
}

void SoundManager::PlaySoundUIButton() { PlaySoundEffect("Button"); }

}  // namespace ZIDIV
