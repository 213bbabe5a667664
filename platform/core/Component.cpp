/*
 * Answers a component's questions about its world, transform and name through its object, and
 * turns its on/off switch into a call to the world.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

World& Component::world() const { return gameObject_->world(); }
Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Updated before the world is called, so hooks that run from there read the new state.
  activeAndEnabled_ = enabled && gameObject_->activeInHierarchy();
  if (!gameObject_->activeInHierarchy() || destroying()) return;
  if (enabled)
    world().Activate(*this);
  else
    world().Deactivate(*this);
}

}  // namespace engine
