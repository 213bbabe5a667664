/*
 * Runs the menu: entry shows the layer, records the level index and subscribes to touches. A press
 * on the menu's area requests m_nextState. Exit hides the layer and ends the subscription, since
 * the touch handler does not check the current state and a later press would request m_nextState
 * again.
 */
#include "flow/game/MenuStateBehaviour.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/databank/IntData.h"
#include "platform/packages/fsm/StateMachine.h"
#include "platform/packages/levels/LevelCollection.h"
#include "platform/packages/levels/LevelLoading.h"
#include "platform/packages/windows/GameUI.h"
#include "platform/packages/windows/TouchArea.h"
#include "platform/packages/windows/TouchAreaEvents.h"
#include "platform/packages/windows/WindowManager.h"

void MenuStateBehaviour::OnEnterState(engine::State& parentState) {
  StateBehaviour::OnEnterState(parentState);
  engine::World& world = stateMachine()->world();
  // The win and lose states turn the back key off and do not restore it on exit, so it comes back
  // here.
  world.service<engine::WindowManager>().SetBackKeyEnabled(true);
  engine::GameUI::SetNodeShown(world, "Menu", true);
  const engine::LevelDescription* current = world.service<engine::LevelLoading>().currentLevel().get();
  // A level outside the collection, or none at all, leaves the recorded index unchanged; the menu
  // still opens.
  if (current && m_allLevels && m_allLevels->Contains(current)) {
    if (m_currentLevelIndex) {
      m_currentLevelIndex->SetValue(m_allLevels->IndexOf(current));
    } else {
      engine::Log::Error("MenuStateBehaviour: m_currentLevelIndex is not set");
    }
  }
  m_touchAreaSubscription = world.service<engine::TouchAreaEvents>().areaTouched.SubscribeScoped(
      [this](engine::TouchArea& node, engine::PointerEventType eventType, const engine::PointerEvent& eventData) {
        TouchAreaEventListenerOnAreaTouched(node, eventType, eventData);
      },
      this);
}

void MenuStateBehaviour::OnExitState(engine::State& parentState) {
  StateBehaviour::OnExitState(parentState);
  engine::GameUI::SetNodeShown(stateMachine()->world(), "Menu", false);
  m_touchAreaSubscription.Reset();
}

void MenuStateBehaviour::TouchAreaEventListenerOnAreaTouched(engine::TouchArea& node,
                                                             engine::PointerEventType eventType,
                                                             const engine::PointerEvent& /*eventData*/) {
  // Touches on other areas and the other phases of a touch can arrive here too, and must not start
  // the game.
  if (node.id() != "MenuTouchArea" || eventType != engine::PointerEventType::Down) return;
  // A machine that stopped in the menu (its scene went) left no exit hook to unsubscribe.
  if (engine::StateMachine* machine = stateMachine()) machine->RequestTransition(m_nextState);
}
