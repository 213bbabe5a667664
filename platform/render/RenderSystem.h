#pragma once
#include <vector>

#include "platform/core/System.h"

namespace engine {

class Camera;
class Light;
class ParticleSystem;
class Renderer;
class TrailRenderer;

// The render state a backend draws: every enabled renderer, camera, light
// and particle system on an active object, in the order they were enabled.
// Headless, it advances particle systems after the update hooks and lays
// trail points after the late hooks.
class RenderSystem : public System {
 public:
  using System::System;

  void Frame() override;
  void LateFrame() override;

  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
  const std::vector<TrailRenderer*>& trails() const { return trails_; }

  // The components' enable and disable hooks keep the lists.
  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(Light& light);
  void Remove(Light& light);
  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);
  void Add(TrailRenderer& trail);
  void Remove(TrailRenderer& trail);

 private:
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<TrailRenderer*> trails_;
  std::vector<ParticleSystem*> finished_;  // kept to reuse its storage
};

}  // namespace engine
