#pragma once
#include <vector>

#include "platform/core/System.h"
#include "platform/render/RenderList.h"

namespace engine {

class Camera;
class Light;
class ParticleSystem;
class Renderer;
class TrailRenderer;
class WorldText;

// The render state a backend draws: every enabled renderer, camera, light,
// particle system and world text on an active object, in the order they
// were enabled.
// Headless, it advances particle systems after the update hooks and lays
// trail points after the late hooks.
class RenderSystem : public System {
 public:
  explicit RenderSystem(World& world);

  void Frame() override;
  void LateFrame() override;
  void EndFrame() override;

  const std::vector<Renderer*>& renderers() const { return renderers_.items(); }
  const std::vector<Camera*>& cameras() const { return cameras_.items(); }
  const std::vector<Light*>& lights() const { return lights_.items(); }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_.items(); }
  const std::vector<TrailRenderer*>& trails() const { return trails_.items(); }
  const std::vector<WorldText*>& worldTexts() const { return worldTexts_.items(); }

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
  void Add(WorldText& text);
  void Remove(WorldText& text);

 private:
  RenderList<Renderer> renderers_;
  RenderList<Camera> cameras_;
  RenderList<Light> lights_;
  RenderList<ParticleSystem> particleSystems_;
  RenderList<TrailRenderer> trails_;
  RenderList<WorldText> worldTexts_;
  std::vector<ParticleSystem*> finished_;  // kept to reuse its storage
};

}  // namespace engine
