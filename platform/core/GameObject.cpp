/*
 * Keeps an object's effective active state in step with its own flag and its parents', and ties
 * its name and components to the world. SetActive changes the object's own flag, then
 * RefreshActiveInHierarchy goes down the tree: cached component flags first, then the world's
 * activation calls, then the children. Scene membership is read at the root of the tree.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace engine {

void GameObject::SetName(std::string name) {
  if (name == name_) return;
  // Taken off the old name's list before the name changes, and put on the new one's afterwards.
  if (world_) world_->Unname(*this);
  name_ = std::move(name);
  if (world_) world_->Name(*this);
}

void GameObject::SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const Transform* parent = transform_.parent();
  RefreshActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // If nothing changes here, nothing changes below, so the walk ends: switching a parent leaves
  // the branch under a switched-off child alone.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // All of them before any hook runs: a hook may ask about its neighbours.
  for (const auto& c : components_) c->activeAndEnabled_ = now && c->enabled_;
  // Walk snapshots: a hook may add components or move children. They sit on
  // the world's scratch stacks (a nested call pushes above ours and pops back).
  World& w = world();
  std::vector<Component*>& components = w.activationScratch_;
  const std::size_t componentBase = components.size();
  for (const auto& c : components_) components.push_back(c.get());
  // Goes by index with a fixed end: a nested call may grow this vector and move its storage, which
  // would break iterators.
  for (std::size_t i = componentBase, end = components.size(); i < end; ++i) {
    Component* c = components[i];
    if (c->destroying()) continue;
    if (now)
      w.Activate(*c);
    else
      w.Deactivate(*c);
  }
  components.resize(componentBase);
  std::vector<Transform*>& children = w.childScratch_;
  const std::size_t childBase = children.size();
  children.insert(children.end(), transform_.children().begin(), transform_.children().end());
  for (std::size_t i = childBase, end = children.size(); i < end; ++i)
    children[i]->gameObject().RefreshActiveInHierarchy(now);
  children.resize(childBase);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, unsigned hooks) {
  // Stays valid after the pointer is moved into the list, since the component itself does not
  // move.
  Component& c = *component;
  c.gameObject_ = this;
  c.activeAndEnabled_ = c.enabled_ && activeInHierarchy_;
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
