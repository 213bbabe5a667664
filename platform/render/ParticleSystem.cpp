/*
 * Simulates particles in world space. Playing arms a system; each Advance then ages and moves the
 * living ones before emitting bursts and a steady rate, until the cycle ends or wraps. Play, Stop
 * and Clear can reach the systems below in the hierarchy. TakeFinished reports a finished play
 * once, after which RunStopAction may switch off, destroy or despawn the object.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/packages/pool/PrefabPools.h"
#include "platform/render/RenderSystem.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kShortestCycle = 1e-3f;  // a zero duration must not spin the cycle loop

// An inactive object cuts off its whole subtree, and a component being destroyed is passed over.
template <class Fn>
void VisitTree(Transform& at, Fn& fn) {
  if (!at.gameObject().activeInHierarchy()) return;
  for (const auto& c : at.gameObject().components()) {
    if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && !ps->destroying()) fn(*ps);
  }
  for (Transform* child : at.children()) VisitTree(*child, fn);
}

}  // namespace

// Starts with this system itself, whether its object is active or not; other particle systems on
// the same object are not visited.
template <class Fn>
void ParticleSystem::ForTree(bool withChildren, Fn fn) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  fn(*this);
  for (Transform* child : transform().children()) VisitTree(*child, fn);
}

template <class Fn>
bool ParticleSystem::AnyInTree(bool withChildren, Fn fn) const {
  if (fn(*this)) return true;
  if (!withChildren) return false;
  bool any = false;
  auto visit = [&](const ParticleSystem& ps) { any = any || fn(ps); };
  for (Transform* child : transform().children()) VisitTree(*child, visit);
  return any;
}

void ParticleSystem::Awake() { random_.Seed(id().index * 2654435761u + id().generation); }

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  ForTree(withChildren, [behavior](ParticleSystem& ps) { ps.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  return AnyInTree(withChildren, [](const ParticleSystem& ps) { return ps.emitting_ || !ps.particles_.empty(); });
}

void ParticleSystem::PlaySelf() {
  // A system still playing carries on with its cycle instead of restarting.
  if (playing_) return;
  // Room for all it may hold, once: a pooled effect played again allocates nothing.
  if (particles_.capacity() < static_cast<std::size_t>(std::max(main.maxParticles, 0)))
    particles_.reserve(static_cast<std::size_t>(main.maxParticles));
  playing_ = true;
  emitting_ = true;
  time_ = 0;
  rateCarry_ = 0;
  awaitingStop_ = true;
}

// Leaves awaitingStop_ set, so a played effect that is stopped still gets its stop action once its
// last particles are gone.
void ParticleSystem::StopSelf(StopBehavior behavior) {
  playing_ = false;
  emitting_ = false;
  if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the cap new particles are dropped, not queued for later.
  if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
  const Transform& t = transform();
  Vector3 offset;
  Vector3 direction = Vector3::forward();
  if (shape.enabled && shape.shapeType == ShapeType::Sphere) {
    direction = random_.onUnitSphere();
    offset = direction * (shape.radius * random_.value());
  } else if (shape.enabled) {
    const Vector2 disk = random_.insideUnitCircle();
    // Kept below 90 degrees, where the tangent has no finite value. At 25 degrees it is about
    // 0.47, so a particle from the disk's rim leans 25 degrees outwards and one from the centre
    // flies straight ahead.
    const float spread = std::tan(Mathf::Clamp(shape.angle, 0.f, 89.f) * Mathf::Deg2Rad);
    offset = Vector3{disk.x, disk.y, 0} * shape.radius;
    direction = Vector3{disk.x * spread, disk.y * spread, 1}.normalized();
  }
  Particle p;
  p.position = t.position() + t.rotation() * offset;
  p.velocity = t.rotation() * direction * main.startSpeed;
  p.color = main.startColor;
  p.size = main.startSize;
  p.lifetime = main.startLifetime;
  particles_.push_back(p);
}

void ParticleSystem::EmitBetween(float from, float to) {
  for (const Burst& burst : emission.bursts) {
    // Half-open, so a burst that falls exactly where two steps meet fires once, in the later one.
    if (burst.time >= from && burst.time < to) Emit(burst.count);
  }
}

void ParticleSystem::Advance(float dt) {
  const Vector3 gravity{0, -kGravity * main.gravityModifier, 0};
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  // Emission follows ageing and removal: the dead have made room under the cap, and new particles
  // end this step unmoved at age 0.
  if (emitting_) {
    const float duration = std::max(main.duration, kShortestCycle);
    const float from = time_;
    const float to = time_ + dt;
    const bool cycleEnds = to >= duration;
    if (emission.enabled) {
      // Cut at the duration, so a burst timed at or beyond it does not fire.
      EmitBetween(from, std::min(to, duration));
      // The fraction carries over: at 10 a second and steps of 0.016 s, each adds 0.16, so the
      // seventh reaches 1.12, emits one particle and keeps 0.12.
      rateCarry_ += std::max(emission.rateOverTime, 0.f) * dt;
      const int due = static_cast<int>(rateCarry_);
      rateCarry_ -= static_cast<float>(due);
      Emit(due);
    }
    if (!cycleEnds) {
      time_ = to;
    } else if (main.loop) {
      // With a duration of 5, a step from 4.9 to 5.2 wraps to 0.2, and the next line fires the new
      // cycle's bursts before 0.2 at once.
      time_ = std::fmod(to, duration);
      if (emission.enabled) EmitBetween(0, time_);
    } else {
      time_ = duration;
      emitting_ = false;
    }
  }
  // A system that has stopped emitting by itself counts as playing until its last particle dies.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

bool ParticleSystem::TakeFinished() {
  if (!awaitingStop_ || IsAlive(true)) return false;
  awaitingStop_ = false;
  return true;
}

void ParticleSystem::RunStopAction() {
  switch (main.stopAction) {
    case StopAction::None: break;
    case StopAction::Disable: gameObject().SetActive(false); break;
    case StopAction::Destroy: world().Destroy(&gameObject()); break;
    case StopAction::Callback:
      if (stopCallback_) stopCallback_(*this);
      break;
    case StopAction::Pool: world().service<PrefabPools>().Despawn(&gameObject()); break;
  }
}

void ParticleSystem::OnEnable() {
  world().service<RenderSystem>().Add(*this);
  if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  if (auto* system = world().findService<RenderSystem>()) system->Remove(*this);
  StopSelf(StopBehavior::StopEmittingAndClear);
  // An effect switched off mid-play gives up its pending stop action.
  awaitingStop_ = false;
}

}  // namespace engine
