#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Random.h"
#include "platform/math/Vector3.h"

namespace engine {

struct Particle {
  Vector3 position;  // world space
  Vector3 velocity;
  Color color;
  float size = 1;
  float age = 0;
  float lifetime = 1;
};

// A particle effect, simulated headless (by the render service, after the
// frame's update hooks) so that IsAlive and particleCount are facts a game
// rule can rely on; a backend draws particles() as coloured points.
//
// A played effect that has finished (nothing left to emit, no particle
// alive, child systems included) runs its stop action once.
class ParticleSystem : public Component {
 public:
  // Pool hands the effect's object back to the pool it was spawned from.
  enum class StopAction { None, Disable, Destroy, Callback, Pool };
  enum class StopBehavior { StopEmittingAndClear, StopEmitting };
  enum class ShapeType { Sphere, Cone };

  struct Burst {
    float time = 0;  // seconds into each cycle
    int count = 30;
  };
  struct MainModule {
    float duration = 5;  // one emission cycle
    bool loop = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    float gravityModifier = 0;  // times the world's gravity, 9.81 down
    int maxParticles = 1000;
    bool playOnAwake = true;    // plays each time its object becomes active
    bool useUnscaledTime = false;
    StopAction stopAction = StopAction::None;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles a second
    std::vector<Burst> bursts;
  };
  struct ShapeModule {
    bool enabled = true;  // off: every particle starts at the object, along its forward axis
    ShapeType shapeType = ShapeType::Cone;
    float angle = 25;  // cone half-angle, degrees
    float radius = 1;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;

  // withChildren: the same call on every particle system below this one.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Has particles, or will make more.
  bool IsAlive(bool withChildren = true) const;
  // Emits now, playing or not.
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  float time() const { return time_; }  // seconds into the current cycle
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Called by StopAction::Callback; a pool hangs its hand-back here.
  using StopCallback = std::function<void(ParticleSystem&)>;
  void SetStopCallback(StopCallback callback) { stopCallback_ = std::move(callback); }

  // Driven by the render service.
  void Advance(float deltaTime);
  // True once per play, when a played effect has finished.
  bool TakeFinished();
  void RunStopAction();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class Fn>
  void ForTree(bool withChildren, Fn fn);
  template <class Fn>
  bool AnyInTree(bool withChildren, Fn fn) const;

  void PlaySelf();
  void StopSelf(StopBehavior behavior);
  void EmitOne();
  void EmitBetween(float from, float to);  // bursts in [from, to) of the cycle

  std::vector<Particle> particles_;
  Random random_;
  StopCallback stopCallback_;
  float time_ = 0;
  float rateCarry_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  bool awaitingStop_ = false;
  friend class RenderSystem;
  int renderSlot_ = -1;  // its place in the render system's list
};

}  // namespace engine
