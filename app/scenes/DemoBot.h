#pragma once

namespace engine {
class World;
}

// Plays the demo scene through the input model only: it holds the on-screen
// stick where it sees it and turns it round once, lets go for a second, and
// presses space for a new look every two seconds.
class DemoBot {
 public:
  // Feeds this frame's input; call before the frame runs.
  void Act(engine::World& world);

 private:
  int frame_ = 0;
  bool held_ = false;
};
