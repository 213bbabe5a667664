/*
 * Passes the options button on to the registered GameController; without one, a click does
 * nothing.
 */
#include "flow/game/SkeletonGameUI.h"

#include "flow/game/GameController.h"

void SkeletonGameUI::ShopButtonClicked() {}

void SkeletonGameUI::OptionsButtonClicked() {
  if (GameController* controller = GameController::Instance(world())) controller->OpenOptions("MainMenu");
}
