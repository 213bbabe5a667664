#pragma once
#include <memory>

#include "platform/events/ScopedSubscription.h"
#include "platform/packages/fsm/StateBehaviour.h"
#include "platform/packages/windows/PointerEventType.h"

namespace engine {
class IntData;
class LevelCollection;
class TouchArea;
struct PointerEvent;
}  // namespace engine

// The menu: shows the "Menu" layer, records the current level's index, and
// starts the game when "MenuTouchArea" is pressed.
class MenuStateBehaviour : public engine::StateBehaviour {
 public:
  engine::State* m_nextState = nullptr;
  std::shared_ptr<engine::IntData> m_currentLevelIndex;
  std::shared_ptr<engine::LevelCollection> m_allLevels;

  void OnEnterState(engine::State& parentState) override;
  void OnExitState(engine::State& parentState) override;

  void TouchAreaEventListenerOnAreaTouched(engine::TouchArea& node, engine::PointerEventType eventType,
                                           const engine::PointerEvent& eventData);

 private:
  // Scoped: the behaviour outlives scenes and may outlive the subscription's source, or the reverse.
  engine::ScopedSubscription m_touchAreaSubscription;
};
