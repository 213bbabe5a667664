/*
 * Ties the shop window and the state together both ways: closing the window requests the main menu
 * state, and leaving the state by another path closes the window. m_manuallyClosed tells the two
 * apart.
 */
#include "flow/game/ShopStateBehaviour.h"

#include "flow/windows/GameWindowDirectory.h"
#include "platform/packages/fsm/StateMachine.h"
#include "platform/packages/windows/Window.h"

void ShopStateBehaviour::OnEnterState(engine::State& parentState) {
  StateBehaviour::OnEnterState(parentState);
  engine::Window* window = GameWindowDirectory::OpenShopWindow(stateMachine()->world());
  m_shopWindow = window;
  // Left true from an earlier visit, it would stop OnExitState from closing this visit's window.
  m_manuallyClosed = false;
  m_shopWindowClosedSubscription.Reset();
  if (window) {
    m_shopWindowClosedSubscription = window->closed.SubscribeScoped(
        [this](engine::Window& closed, engine::WindowCloseMode closeMode, bool animated) {
          ShopWindowClosed(closed, closeMode, animated);
        },
        this);
  }
}

void ShopStateBehaviour::ShopWindowClosed(engine::Window& /*window*/, engine::WindowCloseMode /*closeMode*/,
                                          bool /*animated*/) {
  // Set before the request, so an exit hook run by it already sees the window as closed.
  m_manuallyClosed = true;
  if (engine::StateMachine* machine = stateMachine()) machine->RequestTransition(m_mainMenuState);
}

void ShopStateBehaviour::OnExitState(engine::State& parentState) {
  StateBehaviour::OnExitState(parentState);
  if (engine::Window* window = m_shopWindow.get(); !m_manuallyClosed && window && window->isOpen()) {
    window->Close(engine::WindowCloseMode::NotUserControlled, false);
  }
  m_shopWindowClosedSubscription.Reset();
}
