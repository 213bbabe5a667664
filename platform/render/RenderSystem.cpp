#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/WorldText.h"

namespace engine {

RenderSystem::RenderSystem(World& world) : System(world) {
  // Room for the effects a busy arena has on at once: pooled flashes,
  // bursts and trails switching on in play then allocate nothing.
  lights_.Reserve(64);
  particleSystems_.Reserve(256);
  trails_.Reserve(256);
  finished_.reserve(256);
}

void RenderSystem::Add(Renderer& renderer) { renderers_.Add(renderer, renderer.renderSlot_); }
void RenderSystem::Remove(Renderer& renderer) { renderers_.Remove(renderer.renderSlot_, renderer.destroying()); }
void RenderSystem::Add(Camera& camera) { cameras_.Add(camera, camera.renderSlot_); }
void RenderSystem::Remove(Camera& camera) { cameras_.Remove(camera.renderSlot_, camera.destroying()); }
void RenderSystem::Add(Light& light) { lights_.Add(light, light.renderSlot_); }
void RenderSystem::Remove(Light& light) { lights_.Remove(light.renderSlot_, light.destroying()); }
void RenderSystem::Add(ParticleSystem& system) { particleSystems_.Add(system, system.renderSlot_); }
void RenderSystem::Remove(ParticleSystem& system) {
  particleSystems_.Remove(system.renderSlot_, system.destroying());
  std::erase(finished_, &system);
}
void RenderSystem::Add(TrailRenderer& trail) { trails_.Add(trail, trail.trailSlot_); }
void RenderSystem::Remove(TrailRenderer& trail) { trails_.Remove(trail.trailSlot_, trail.destroying()); }
void RenderSystem::Add(WorldText& text) { worldTexts_.Add(text, text.renderSlot_); }
void RenderSystem::Remove(WorldText& text) { worldTexts_.Remove(text.renderSlot_, text.destroying()); }

void RenderSystem::Frame() {
  const Time& time = world().time();
  // By index, with the list's holes: a system may start or stop others as it advances.
  for (std::size_t i = 0; i < particleSystems_.rawSize(); ++i) {
    if (ParticleSystem* ps = particleSystems_.raw(i))
      ps->Advance(ps->main.useUnscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
  }
  // Stop actions run after every system has advanced, so an effect's
  // children count towards it; an action may switch other systems off,
  // and those drop out of finished_ as they leave.
  finished_.clear();
  for (std::size_t i = 0; i < particleSystems_.rawSize(); ++i) {
    if (ParticleSystem* ps = particleSystems_.raw(i); ps && ps->TakeFinished()) finished_.push_back(ps);
  }
  while (!finished_.empty()) {
    ParticleSystem* ps = finished_.front();
    finished_.erase(finished_.begin());
    if (ps->destroying()) continue;
    try {
      ps->RunStopAction();
    } catch (const std::exception& e) {
      Log::Error(ps->name() + " (ParticleSystem) stop action threw: " + e.what());
    }
  }
}

void RenderSystem::EndFrame() {
  renderers_.CloseHoles();
  cameras_.CloseHoles();
  lights_.CloseHoles();
  particleSystems_.CloseHoles();
  trails_.CloseHoles();
  worldTexts_.CloseHoles();
}

void RenderSystem::LateFrame() {
  const double now = world().time().time();
  for (std::size_t i = 0; i < trails_.rawSize(); ++i)
    if (TrailRenderer* trail = trails_.raw(i)) trail->Advance(now);
}

}  // namespace engine
