/*
 * Runs the end-of-level window: Initialize takes the callback and the optional reward from the
 * parameters, and a click runs the stored callback. OnEnable binds the click listener and
 * OnDisable only silences it, so reopening with the same button does not add a second one.
 */
#include "flow/windows/EndGameWindow.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/packages/windows/WindowParameters.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

bool EndGameWindow::Initialize(engine::WindowOpenMode openMode, const engine::WindowParameters& parameters,
                               std::function<void()> onRefreshed) {
  Window::Initialize(openMode, parameters, std::move(onRefreshed));
  if (!parameters.TryGet(END_GAME_BUTTON_CALLBACK, m_buttonCallback)) return false;
  // The reward widgets are optional: without either of them the window still opens, with no reward
  // shown.
  if (!m_rewardsParent || !m_rewardsLabel) return true;
  int reward = 0;
  if (parameters.TryGet(END_GAME_COINS_REWARD, reward)) {
    m_rewardsParent->SetActive(true);
    m_rewardsLabel->SetText("+" + std::to_string(reward));
  } else {
    // Hides a reward that an earlier opening may have left showing.
    m_rewardsParent->SetActive(false);
  }
  return true;
}

void EndGameWindow::OnEnable() {
  Window::OnEnable();
  // A replaced button keeps its old listener, which then stays silent because its captured button
  // no longer matches m_listenedButton.
  if (m_endGameButton && m_endGameButton != m_listenedButton) {
    m_listenedButton = m_endGameButton;
    m_endGameButton->onClick().AddListener(
        [self = engine::Ref<EndGameWindow>(this), button = m_endGameButton] {
          EndGameWindow* window = self.get();
          if (window && window->m_listening && window->m_listenedButton == button) window->EndGameWindowButtonClicked();
        });
  }
  m_listening = true;
}

void EndGameWindow::OnDisable() {
  Window::OnDisable();
  m_listening = false;
}

void EndGameWindow::EndGameWindowButtonClicked() {
  if (m_buttonCallback) m_buttonCallback();
}
