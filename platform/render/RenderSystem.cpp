#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"

namespace engine {
namespace {

template <class T>
void Join(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void Leave(std::vector<T*>& list, T& item) {
  std::erase(list, &item);
}

}  // namespace

void RenderSystem::Add(Renderer& renderer) { Join(renderers_, renderer); }
void RenderSystem::Remove(Renderer& renderer) { Leave(renderers_, renderer); }
void RenderSystem::Add(Camera& camera) { Join(cameras_, camera); }
void RenderSystem::Remove(Camera& camera) { Leave(cameras_, camera); }
void RenderSystem::Add(Light& light) { Join(lights_, light); }
void RenderSystem::Remove(Light& light) { Leave(lights_, light); }
void RenderSystem::Add(ParticleSystem& system) { Join(particleSystems_, system); }
void RenderSystem::Remove(ParticleSystem& system) {
  Leave(particleSystems_, system);
  std::erase(finished_, &system);
}
void RenderSystem::Add(TrailRenderer& trail) { Join(trails_, trail); }
void RenderSystem::Remove(TrailRenderer& trail) { Leave(trails_, trail); }

void RenderSystem::Frame() {
  const Time& time = world().time();
  for (ParticleSystem* ps : particleSystems_) {
    ps->Advance(ps->main.useUnscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
  }
  // Stop actions run after every system has advanced, so an effect's
  // children count towards it; an action may switch other systems off,
  // and those drop out of finished_ as they leave.
  finished_.clear();
  for (ParticleSystem* ps : particleSystems_) {
    if (ps->TakeFinished()) finished_.push_back(ps);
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

void RenderSystem::LateFrame() {
  const double now = world().time().time();
  for (TrailRenderer* trail : trails_) trail->Advance(now);
}

}  // namespace engine
