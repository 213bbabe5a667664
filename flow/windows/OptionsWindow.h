#pragma once
#include <functional>
#include <memory>

#include "platform/packages/windows/Window.h"

namespace engine {
class AudioClip;
class GameObject;
class Slider;
class Toggle;
}  // namespace engine

// The sound and music switches, and the player's own options. The window
// keeps no choice of its own: each opening sets the sound and music toggles
// from its parameters, and each click hands the new state to the caller's
// callback; the player's options (aim sensitivity, the colour-blind
// palette, the left-handed layout, reduced motion) are read from and
// written to PlayerOptions, which keeps them in the preference store. Any
// of the player's controls may be left out.
class OptionsWindow : public engine::Window {
 public:
  static constexpr const char* SOUND_STATE_KEY = "SoundState";
  static constexpr const char* MUSIC_STATE_KEY = "MusicState";
  static constexpr const char* SOUND_STATE_CHANGED_CALLBACK = "SoundChangedCallback";
  static constexpr const char* MUSIC_STATE_CHANGED_CALLBACK = "MusicChangedCallbacks";

  engine::Toggle* m_soundToggle = nullptr;
  engine::GameObject* m_soundOnImage = nullptr;
  engine::GameObject* m_soundOffImage = nullptr;
  engine::Toggle* m_musicToggle = nullptr;
  engine::GameObject* m_musicOnImage = nullptr;
  engine::GameObject* m_musicOffImage = nullptr;
  std::shared_ptr<engine::AudioClip> m_toggleClickedSound;
  engine::Slider* m_aimSensitivitySlider = nullptr;
  engine::Toggle* m_colorBlindToggle = nullptr;
  engine::Toggle* m_leftHandedToggle = nullptr;
  engine::Toggle* m_reduceMotionToggle = nullptr;

 private:
  std::function<void(bool)> m_soundStateChangedCallback;
  std::function<void(bool)> m_musicStateChangedCallback;

 public:
  void Awake() override;
  // False, and the window stays closed, when a state or a callback is missing.
  bool Initialize(engine::WindowOpenMode openMode, const engine::WindowParameters& parameters,
                  std::function<void()> onRefreshed) override;

  void SoundToggleChanged(bool toggled);
  void MusicToggleChanged(bool toggled);
  void RefreshState();
  // The player's controls show what PlayerOptions holds.
  void ShowPlayerOptions();

 private:
  void ReportToggle(const engine::Toggle* toggle, const char* buttonId);
};
