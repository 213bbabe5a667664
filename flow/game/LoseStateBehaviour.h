#pragma once
#include <functional>
#include <memory>

#include "platform/core/Ref.h"
#include "platform/packages/fsm/StateBehaviour.h"

namespace engine {
class Window;
class World;
}  // namespace engine

// The loss: hides the wallet and opens the lose window, whose button loads
// the same level again. No reward.
class LoseStateBehaviour : public engine::StateBehaviour {
 public:
  engine::Ref<engine::Window> m_endGameWindow;

  void OnEnterState(engine::State& parentState) override;
  void OnExitState(engine::State& parentState) override;

 private:
  std::function<void()> RetryCallback(engine::World& world);

  // Expires with the behaviour, so a window that keeps the callback longer calls nothing.
  std::shared_ptr<char> m_alive = std::make_shared<char>();
};
