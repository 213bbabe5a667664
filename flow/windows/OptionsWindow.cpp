/*
 * Connects the option widgets to two kinds of settings. Sound and music come as states and
 * callbacks with each opening, while the other toggles and the aim slider read and write the
 * PlayerOptions service. Awake binds the listeners; Initialize fills the widgets without notifying
 * them, so showing the current settings does not store or report them again. A toggle change is
 * first applied, then reported with a sound and an analytics event.
 */
#include "flow/windows/OptionsWindow.h"

#include <cmath>

#include "combat/player/PlayerOptions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/packages/windows/GameUI.h"
#include "platform/packages/windows/WindowParameters.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace {

// Without the toggle both images keep their state; a missing image is skipped.
void ShowPair(const engine::Toggle* toggle, engine::GameObject* onImage, engine::GameObject* offImage) {
  if (!toggle) return;
  if (onImage) onImage->SetActive(toggle->isOn());
  if (offImage) offImage->SetActive(!toggle->isOn());
}

}  // namespace

void OptionsWindow::Awake() {
  Window::Awake();
  // The listeners hold a Ref and look the window up on each event, so one that fires after the
  // window is gone does nothing.
  const engine::Ref<OptionsWindow> self(this);
  if (m_soundToggle) {
    m_soundToggle->onValueChanged().AddListener([self](bool on) {
      if (OptionsWindow* window = self.get()) window->SoundToggleChanged(on);
    });
  }
  if (m_musicToggle) {
    m_musicToggle->onValueChanged().AddListener([self](bool on) {
      if (OptionsWindow* window = self.get()) window->MusicToggleChanged(on);
    });
  }
  using Setter = void (PlayerOptions::*)(bool);
  // Serves the toggles that differ only in setter and report id. The listener keeps buttonId as a
  // bare pointer, so pass string literals, which live long enough.
  const auto bind = [self](engine::Toggle* toggle, Setter set, const char* buttonId) {
    if (!toggle) return;
    toggle->onValueChanged().AddListener([self, toggle, set, buttonId](bool on) {
      OptionsWindow* window = self.get();
      if (!window) return;
      (window->world().service<PlayerOptions>().*set)(on);
      window->ReportToggle(toggle, buttonId);
    });
  };
  bind(m_colorBlindToggle, &PlayerOptions::SetColorBlindPalette, "ColorBlindToggle");
  bind(m_leftHandedToggle, &PlayerOptions::SetLeftHanded, "LeftHandedToggle");
  bind(m_reduceMotionToggle, &PlayerOptions::SetReduceMotion, "ReduceMotionToggle");
  if (m_aimSensitivitySlider) {
    // The slider runs over the factor's powers of two, so the designer's value sits in its middle.
    m_aimSensitivitySlider->SetRange(std::log2(PlayerOptions::kMinAimSensitivity),
                                     std::log2(PlayerOptions::kMaxAimSensitivity));
    // The step is in the exponent: 0.1 multiplies the sensitivity by about 1.07, and ten steps
    // double it.
    m_aimSensitivitySlider->SetStep(0.1f);
    m_aimSensitivitySlider->onValueChanged().AddListener([self](float power) {
      // Undoes the log2 of ShowPlayerOptions: slider values -1, 0 and 1 stand for factors 0.5, 1
      // and 2.
      if (OptionsWindow* window = self.get()) window->world().service<PlayerOptions>().SetAimSensitivity(std::exp2(power));
    });
  }
}

void OptionsWindow::ShowPlayerOptions() {
  const PlayerOptions& options = world().service<PlayerOptions>();
  // The stored sensitivity must be above zero, or log2 gives no finite slider position.
  if (m_aimSensitivitySlider) m_aimSensitivitySlider->SetValueWithoutNotify(std::log2(options.aimSensitivity()));
  if (m_colorBlindToggle) m_colorBlindToggle->SetIsOnWithoutNotify(options.colorBlindPalette());
  if (m_leftHandedToggle) m_leftHandedToggle->SetIsOnWithoutNotify(options.leftHanded());
  if (m_reduceMotionToggle) m_reduceMotionToggle->SetIsOnWithoutNotify(options.reduceMotion());
}

bool OptionsWindow::Initialize(engine::WindowOpenMode openMode, const engine::WindowParameters& parameters,
                               std::function<void()> onRefreshed) {
  Window::Initialize(openMode, parameters, std::move(onRefreshed));
  bool soundState = false;
  bool musicState = false;
  // The checks stop at the first missing key, so a refused opening may already have replaced the
  // sound callback, but it does not reach the widget updates below.
  if (!parameters.TryGet(SOUND_STATE_KEY, soundState) || !parameters.TryGet(MUSIC_STATE_KEY, musicState) ||
      !parameters.TryGet(SOUND_STATE_CHANGED_CALLBACK, m_soundStateChangedCallback) ||
      !parameters.TryGet(MUSIC_STATE_CHANGED_CALLBACK, m_musicStateChangedCallback)) {
    return false;
  }
  if (m_soundToggle) m_soundToggle->SetIsOnWithoutNotify(soundState);
  if (m_musicToggle) m_musicToggle->SetIsOnWithoutNotify(musicState);
  ShowPlayerOptions();
  // The toggles were set without notifying, so their listeners did not run and the images must be
  // brought in step here.
  RefreshState();
  return true;
}

void OptionsWindow::RefreshState() {
  ShowPair(m_soundToggle, m_soundOnImage, m_soundOffImage);
  ShowPair(m_musicToggle, m_musicOnImage, m_musicOffImage);
}

void OptionsWindow::SoundToggleChanged(bool toggled) {
  // The images follow the toggle's own state, not the argument, so the toggle must already hold
  // its new value when it notifies.
  RefreshState();
  if (m_soundStateChangedCallback) m_soundStateChangedCallback(toggled);
  // Reported after the callback, so whatever the callback changes is already in force when the
  // click sound is requested.
  ReportToggle(m_soundToggle, "SoundToggle");
}

void OptionsWindow::MusicToggleChanged(bool toggled) {
  RefreshState();
  if (m_musicStateChangedCallback) m_musicStateChangedCallback(toggled);
  ReportToggle(m_musicToggle, "MusicToggle");
}

void OptionsWindow::ReportToggle(const engine::Toggle* toggle, const char* buttonId) {
  engine::GameUI* ui = engine::GameUI::Instance(world());
  // Without a game UI only the sound and the analytics event are dropped; the setting has already
  // been applied.
  if (!ui) return;
  ui->PlayButtonSound(m_toggleClickedSound);
  ui->SendButtonClickedAnalytics(buttonId, id(), toggle ? toggle->name() : std::string());
}
