#pragma once
#include "platform/math/Vector2.h"

namespace engine {
class World;
}

// Plays the kit showcase as a person would, through the input model only:
// it looks at what the screen shows, taps to play, drags a finger round a
// circle, then presses the win button and the lose button in turn, and
// continues from the result panel. It never calls the showcase's code.
class KitShowcaseBot {
 public:
  // Feeds this frame's input; call before the frame runs.
  void Act(engine::World& world);

  int gamesEnded() const { return gamesEnded_; }

 private:
  void Tap(engine::World& world, engine::Vector2 at);
  void Drag(engine::World& world);

  static constexpr int kSettleFrames = 12;  // after a tap, let the screen answer
  static constexpr int kDragFrames = 60;

  int wait_ = 0;
  bool releasePending_ = false;
  int dragFrame_ = -1;  // -1: no finger down
  bool draggedThisGame_ = false;
  bool nextWin_ = true;
  int gamesEnded_ = 0;
};
