#pragma once
#include "platform/math/Vector2.h"

namespace engine {
class World;
}

// Plays as a person would, through the input model only: it looks at the
// screen (the reticle and the zombies' heads where the camera shows them),
// drags the reticle onto the nearest living zombie's head and holds the
// finger down. It never calls game code.
class Bot {
 public:
  // Feeds this frame's finger; call before the frame runs.
  void Act(engine::World& world);

 private:
  engine::Vector2 finger_;
  bool down_ = false;
  int liftFrames_ = 0;
};
