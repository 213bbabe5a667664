#pragma once
#include <vector>

#include "app/runner/WindowTapper.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

class BodyPart;

namespace engine {
class GameObject;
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
  // What the bot has seen on screen: looked up again when a scene replaces it.
  void Look(engine::World& world);
  WindowTapper tapper_;

  engine::Ref<engine::GameObject> reticle_;
  std::vector<engine::Ref<BodyPart>> heads_;
  std::vector<BodyPart*> parts_;  // a look's scratch
  int framesSinceLook_ = 0;
  engine::Vector2 finger_;
  bool down_ = false;
  int liftFrames_ = 0;
};
