#pragma once

namespace engine {

class Component;
class World;

// An engine service with hooks into the frame (physics, routines, tweens,
// animators, the renderer...). One per type and World, made on first use.
class System {
 public:
  explicit System(World& world) : world_(world) {}
  System(const System&) = delete;
  System& operator=(const System&) = delete;
  virtual ~System() = default;

  World& world() const { return world_; }
  // Lower runs first within each phase.
  virtual int order() const { return 0; }

  virtual void FixedStep() {}      // after the fixed hooks: the physics step and its callbacks
  virtual void InputReady() {}     // this frame's input is readable: the UI takes its presses first
  virtual void Frame() {}          // after the per-frame hooks: routines, tweens, animators
  virtual void LateFrame() {}      // after the late hooks
  virtual void Draw() {}           // windowed build only
  virtual void EndFrame() {}       // after destroyed objects went
  virtual void SceneUnloading() {} // before a scene load removes the old objects
  virtual void Shutdown() {}       // the world is closing
  // A behaviour's object went inactive, or the behaviour is being destroyed.
  virtual void BehaviourStopped(Component&) {}

 private:
  World& world_;
};

}  // namespace engine
