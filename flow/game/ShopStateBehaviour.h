#pragma once

#include "platform/core/Ref.h"
#include "platform/events/ScopedSubscription.h"
#include "platform/packages/fsm/StateBehaviour.h"
#include "platform/packages/windows/WindowCloseMode.h"

namespace engine {
class Window;
}

// The shop: opens the shop window and goes back to the menu once it has closed.
class ShopStateBehaviour : public engine::StateBehaviour {
 public:
  engine::State* m_mainMenuState = nullptr;
  engine::Ref<engine::Window> m_shopWindow;
  bool m_manuallyClosed = false;

  void OnEnterState(engine::State& parentState) override;
  void OnExitState(engine::State& parentState) override;

  void ShopWindowClosed(engine::Window& window, engine::WindowCloseMode closeMode, bool animated);

 private:
  engine::ScopedSubscription m_shopWindowClosedSubscription;
};
