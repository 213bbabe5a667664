#pragma once

namespace engine {

// Where a level load stands, in the order a load goes through.
enum class LoadingStage {
  OpeningScreen,   // the loading screen fades in
  LoadingStarted,  // the loading-started hook runs
  LoadingScene,    // the scene is replaced at the end of a frame
  Initialising,    // the new scene's initialisers run
  ClosingScreen,   // the loading screen fades out
  Done,
  Refused,         // never started; the reason is in the log
  Failed,          // stopped on the way; the reason is in the log
};

}  // namespace engine
