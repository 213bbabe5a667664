#pragma once
#include "platform/math/Vector2.h"

namespace engine {
class World;
}

// Taps the menu's touch area or a result window's button when one shows, as a
// person taps what the screen shows: a tap, then a pause while windows fade in.
// With `shop`, it first visits the shop from each menu and buys what the
// money pays for, cheapest first, reading the prices off the cards.
class WindowTapper {
 public:
  bool shop = false;

  // True when the menu or a window took this frame's finger.
  bool Tap(engine::World& world);

 private:
  bool TapAt(engine::World& world, engine::Vector2 at);
  // The shop's cheapest button the money pays for, or its close button.
  bool Shop(engine::World& world);

  int wait_ = 0;
  bool shopped_ = false;  // this visit to the menu has been to the shop
};
