#pragma once

namespace engine {
class World;
}

// Sets the engine's target frame rate once, after the first scene has loaded.
class DefaultFrameRate {
 public:
  DefaultFrameRate() = delete;

  static constexpr int kFrameRate = 65;

  static void SetDefaultFrameRate(engine::World& world);
  // Arranges for SetDefaultFrameRate to run once, when the next scene (the
  // first) has loaded. The app calls it at start-up.
  static void RunAfterFirstSceneLoad(engine::World& world);
};
