#pragma once
#include <functional>

#include "platform/packages/windows/Window.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The win and the lose window: one button, whose callback comes with each
// opening, and an optional coin-reward label. The button leaves the window
// open; what it calls decides what happens next.
class EndGameWindow : public engine::Window {
 public:
  static constexpr const char* END_GAME_BUTTON_CALLBACK = "ButtonCallback";
  static constexpr const char* END_GAME_COINS_REWARD = "CoinsReward";

  engine::Button* m_endGameButton = nullptr;
  engine::GameObject* m_rewardsParent = nullptr;
  engine::Text* m_rewardsLabel = nullptr;

 private:
  std::function<void()> m_buttonCallback;

 public:
  // False, and the window stays closed, without a button callback.
  bool Initialize(engine::WindowOpenMode openMode, const engine::WindowParameters& parameters,
                  std::function<void()> onRefreshed) override;
  void OnEnable() override;
  void OnDisable() override;

  void EndGameWindowButtonClicked();

 private:
  // A button's click listeners cannot be taken back one by one, so one
  // listener is bound once and answers only while the window is enabled.
  engine::Button* m_listenedButton = nullptr;
  bool m_listening = false;
};
