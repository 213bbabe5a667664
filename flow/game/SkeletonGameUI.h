#pragma once
#include "platform/packages/windows/GameUI.h"

// The game's user-interface root, with the handlers of the shop and options buttons.
class SkeletonGameUI : public engine::GameUI {
 public:
  // The shop opens through GameController.OpenShop, bound in the scene.
  void ShopButtonClicked();
  void OptionsButtonClicked();
};
