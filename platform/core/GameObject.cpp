#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace engine {

void GameObject::SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const Transform* parent = transform_.parent();
  RefreshActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Walk a snapshot: a hook may add components.
  std::vector<Component*> snapshot;
  snapshot.reserve(components_.size());
  for (const auto& c : components_) snapshot.push_back(c.get());
  for (Component* c : snapshot) {
    if (c->destroying()) continue;
    if (now)
      world().Activate(*c);
    else
      world().Deactivate(*c);
  }
  for (Transform* child : std::vector<Transform*>(transform_.children()))
    child->gameObject().RefreshActiveInHierarchy(now);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, unsigned hooks) {
  Component& c = *component;
  c.gameObject_ = this;
  components_.push_back(std::move(component));
  world().Register(c, hooks);
}

int GameObject::scene() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().scene_;
}

bool GameObject::survivesSceneLoads() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().survivesSceneLoads_;
}

}  // namespace engine
