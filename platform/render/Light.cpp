/*
 * Keeps a spot light's cone between 1 and 179 degrees, and enters or leaves the render system's
 * list as the light is enabled or disabled.
 */
#include "platform/render/Light.h"

#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderSystem.h"

namespace engine {

void Light::SetSpotAngle(float degrees) { spotAngle_ = Mathf::Clamp(degrees, 1.f, 179.f); }

void Light::OnEnable() { world().service<RenderSystem>().Add(*this); }

void Light::OnDisable() {
  if (auto* system = world().findService<RenderSystem>()) system->Remove(*this);
}

}  // namespace engine
