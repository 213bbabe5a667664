#pragma once

namespace engine {
class World;
}

// Taps the menu's touch area or a result window's button when one shows, as a
// person taps what the screen shows: a tap, then a pause while windows fade in.
class WindowTapper {
 public:
  // True when the menu or a window took this frame's finger.
  bool Tap(engine::World& world);

 private:
  int wait_ = 0;
};
