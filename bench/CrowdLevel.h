#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/content/GameConfig.h"
#include "app/runner/GameSession.h"

class Bullet;

namespace bench {

// The game's content folder with room on the navigation mesh for `agents`,
// copied to a folder of the benchmark's own (made once per agent count).
std::filesystem::path CrowdContent(int agents);

// A game session whose only level is one wave of `zombies` walkers in a grid
// over the arena beyond its obstacles, all of them walking to the gun. The
// same seed and zombie count give the same walk.
class CrowdLevel {
 public:
  CrowdLevel(int zombies, bool bot = false);
  // Loads the game scene with the crowd's level and runs its first frame (the
  // level's load); returns the seconds it took. Then starts the wave.
  double Load();
  // After Load: sixty bullets go up through the crowd and are kept in flight.
  void LaunchBullets();
  // Runs `frames` frames of the walk, relaunching bullets that fell or stopped.
  // Out of line, so that a profiler can be told to look at these frames alone.
  [[gnu::noinline]] void Walk(int frames);
  GameSession& session() { return *session_; }

 private:
  int zombies_;
  GameConfig crowd_;  // the level templates read it while they make the level
  std::unique_ptr<GameSession> session_;
  std::vector<Bullet*> bullets_;
};

}  // namespace bench
