#pragma once

namespace engine {

class World;

// The one place that states the order of a frame:
//  1. objects created since the last frame already had their creation hooks;
//  2. first-frame hooks of components that have not had one;
//  3. fixed steps due (fixed hooks, then the physics step and its callbacks);
//  4. this frame's input becomes readable;
//  5. per-frame hooks;
//  6. timed routines, tweens, delayed calls, animators;
//  7. late hooks (the virtual camera follows here);
//  8. draw (windowed build only);
//  9. destroyed objects go; a requested scene load happens; preferences are saved.
class Loop {
 public:
  explicit Loop(World& world) : world_(world) {}
  void Frame(float realDeltaSeconds);
  // Fixed steps are clamped so a long frame cannot spiral.
  static constexpr int kMaxFixedStepsPerFrame = 8;

 private:
  World& world_;
};

}  // namespace engine
