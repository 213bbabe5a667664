#include "app/runner/WindowTapper.h"

#include <charconv>
#include <climits>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

engine::Vector2 Centre(engine::GameObject& object) {
  auto* rect = object.GetComponent<engine::RectTransform>();
  return rect ? rect->GetPixelRect().center() : engine::Vector2{};
}

// The centre of a UI object the player can see, if it is on screen.
bool VisibleCentre(engine::World& world, const char* name, engine::Vector2& centre) {
  engine::GameObject* object = world.Find(name);
  if (!object || !object->GetComponent<engine::RectTransform>()) return false;
  centre = Centre(*object);
  return true;
}

// A widget anywhere under a window, however the window lays its content out.
engine::Transform* Below(engine::Transform& parent, std::string_view name) {
  for (engine::Transform* child : parent.children()) {
    if (child->gameObject().name() == name) return child;
    if (engine::Transform* found = Below(*child, name)) return found;
  }
  return nullptr;
}

// A card's price as the player reads it; INT_MAX for a locked, maxed or unreadable one.
int PriceShown(engine::Transform& button) {
  engine::Transform* lock = button.Find("Lock");
  engine::Transform* label = button.Find("Price");
  if (!label || (lock && lock->gameObject().activeInHierarchy())) return INT_MAX;
  auto* text = label->gameObject().GetComponent<engine::Text>();
  if (!text) return INT_MAX;
  const std::string& shown = text->text();
  int price = 0;
  auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), price);
  return error == std::errc() && end == shown.data() + shown.size() ? price : INT_MAX;
}

}  // namespace

bool WindowTapper::TapAt(engine::World& world, engine::Vector2 at) {
  // A second look decides again after each tap.
  const int phase = wait_++ % 30;
  world.input().SetPointer(at, phase == 10);
  return true;
}

bool WindowTapper::Shop(engine::World& world) {
  engine::GameObject* window = world.Find("ShopWindow");
  engine::Transform* best = nullptr;
  int cheapest = INT_MAX;
  for (const char* card : {"FireRateButton", "ArmourButton", "FuelButton"}) {
    engine::Transform* button = Below(window->transform(), card);
    if (!button) continue;
    const int price = PriceShown(*button);
    if (price < cheapest) cheapest = price, best = button;
  }
  if (best) return TapAt(world, Centre(best->gameObject()));
  shopped_ = true;
  engine::Transform* close = Below(window->transform(), "CloseButton");
  return close ? TapAt(world, Centre(close->gameObject())) : false;
}

bool WindowTapper::Tap(engine::World& world) {
  engine::Vector2 at;
  if (shop && world.Find("ShopWindow")) return Shop(world);
  if (shop && !shopped_ && VisibleCentre(world, "MenuTouchArea", at) && VisibleCentre(world, "ShopButton", at))
    return TapAt(world, at);
  const bool seen = VisibleCentre(world, "NextButton", at) || VisibleCentre(world, "RetryButton", at) ||
                    VisibleCentre(world, "MenuTouchArea", at);
  if (!seen) {
    wait_ = 0;
    shopped_ = false;  // in play: the next menu is a new visit
    return false;
  }
  return TapAt(world, at);
}
