#pragma once
#include <functional>
#include <memory>

#include "platform/core/Ref.h"
#include "platform/packages/fsm/StateBehaviour.h"

namespace engine {
class IntData;
class LevelCollection;
class Window;
class World;
}  // namespace engine

// The win: pays the level's coin reward, records the next level's index,
// hides the wallet and opens the win window, whose button loads the level
// after this one (the first after the last).
class WinStateBehaviour : public engine::StateBehaviour {
 public:
  std::shared_ptr<engine::LevelCollection> m_allLevels;
  std::shared_ptr<engine::IntData> m_currentLevelScriptableData;
  std::shared_ptr<engine::IntData> m_moneyAmountScriptableData;
  engine::Ref<engine::Window> m_endGameWindow;

  void OnEnterState(engine::State& parentState) override;
  void OnExitState(engine::State& parentState) override;

 private:
  std::function<void()> NextLevelCallback(engine::World& world);

  // Expires with the behaviour, so a window that keeps the callback longer calls nothing.
  std::shared_ptr<char> m_alive = std::make_shared<char>();
};
