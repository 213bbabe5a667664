#include "app/runner/WindowTapper.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace {

// The centre of a UI object the player can see, if it is on screen.
bool VisibleCentre(engine::World& world, const char* name, engine::Vector2& centre) {
  engine::GameObject* object = world.Find(name);
  if (!object) return false;
  auto* rect = object->GetComponent<engine::RectTransform>();
  if (!rect) return false;
  centre = rect->GetPixelRect().center();
  return true;
}

}  // namespace

bool WindowTapper::Tap(engine::World& world) {
  engine::Vector2 at;
  const bool seen = VisibleCentre(world, "NextButton", at) || VisibleCentre(world, "RetryButton", at) ||
                    VisibleCentre(world, "MenuTouchArea", at);
  if (!seen) {
    wait_ = 0;
    return false;
  }
  // A second look decides again after each tap.
  const int phase = wait_++ % 30;
  world.input().SetPointer(at, phase == 10);
  return true;
}
