#pragma once

namespace engine {
class World;
}

// The game's pause: the time scale held at 0 by one pause source, the
// object that asked for it, until that same object (compared by identity)
// or a forced unpause lets go. One pause per world, for the world's life.
class PauseGameHelper {
 public:
  PauseGameHelper() = delete;

  // Once at program start, before the first scene loads.
  static void OnInitialize(engine::World& world);

  // Pausing while paused, and unpausing by another object, change nothing.
  static void PauseGame(engine::World& world, bool pause, const void* pauseSource);
  // Unpaused, no source, time scale 1 whatever it was before the pause.
  static void ForceUnpauseGame(engine::World& world);

  static bool IsPaused(engine::World& world);
  static const void* PauseSource(engine::World& world);
};
