#include "flow/windows/OptionsWindow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/packages/windows/GameUI.h"
#include "platform/packages/windows/WindowParameters.h"
#include "platform/ui/Toggle.h"

namespace {

void ShowPair(const engine::Toggle* toggle, engine::GameObject* onImage, engine::GameObject* offImage) {
  if (!toggle) return;
  if (onImage) onImage->SetActive(toggle->isOn());
  if (offImage) offImage->SetActive(!toggle->isOn());
}

}  // namespace

void OptionsWindow::Awake() {
  Window::Awake();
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
}

bool OptionsWindow::Initialize(engine::WindowOpenMode openMode, const engine::WindowParameters& parameters,
                               std::function<void()> onRefreshed) {
  Window::Initialize(openMode, parameters, std::move(onRefreshed));
  bool soundState = false;
  bool musicState = false;
  if (!parameters.TryGet(SOUND_STATE_KEY, soundState) || !parameters.TryGet(MUSIC_STATE_KEY, musicState) ||
      !parameters.TryGet(SOUND_STATE_CHANGED_CALLBACK, m_soundStateChangedCallback) ||
      !parameters.TryGet(MUSIC_STATE_CHANGED_CALLBACK, m_musicStateChangedCallback)) {
    return false;
  }
  if (m_soundToggle) m_soundToggle->SetIsOnWithoutNotify(soundState);
  if (m_musicToggle) m_musicToggle->SetIsOnWithoutNotify(musicState);
  RefreshState();
  return true;
}

void OptionsWindow::RefreshState() {
  ShowPair(m_soundToggle, m_soundOnImage, m_soundOffImage);
  ShowPair(m_musicToggle, m_musicOnImage, m_musicOffImage);
}

void OptionsWindow::SoundToggleChanged(bool toggled) {
  RefreshState();
  if (m_soundStateChangedCallback) m_soundStateChangedCallback(toggled);
  ReportToggle(m_soundToggle, "SoundToggle");
}

void OptionsWindow::MusicToggleChanged(bool toggled) {
  RefreshState();
  if (m_musicStateChangedCallback) m_musicStateChangedCallback(toggled);
  ReportToggle(m_musicToggle, "MusicToggle");
}

void OptionsWindow::ReportToggle(const engine::Toggle* toggle, const char* buttonId) {
  engine::GameUI* ui = engine::GameUI::Instance(world());
  if (!ui) return;
  ui->PlayButtonSound(m_toggleClickedSound);
  ui->SendButtonClickedAnalytics(buttonId, id(), toggle ? toggle->name() : std::string());
}
