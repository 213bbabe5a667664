/*
 * Holds the scene object and the templates around it: adding components, finding them by type, and
 * working out at compile time which hooks a type overrides. AddComponent builds the component and
 * passes it, with its hook mask, to AttachComponent; components_ owns it from then on, and the
 * pointers handed out own nothing. Lookups go through components_ in the order of adding, skip
 * what is being destroyed, and move down or up the tree through the transforms. Component's own
 * lookups get their bodies at the end, where GameObject is complete.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace engine {

// The address of an inherited member has the type of the class that declares it, so &T::Update
// stays a Component pointer until T or a base in between overrides the hook. A type overriding
// Update and LateUpdate gets 1 | 4 = 5. The hooks must be public and not overloaded in T, or their
// address cannot be taken here.
template <class T>
constexpr unsigned HookMaskOf() {
  unsigned mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kHookLateUpdate;
  // A type without the constant skips this line; where it exists its value decides, so a subclass
  // can turn an inherited true back to false.
  if constexpr (requires { T::kHooksReadPlace; }) mask |= T::kHooksReadPlace ? kHookReadsPlace : 0u;
  return mask;
}

// A scene object: name, tag, layer, active flag, its transform and components.
// Created by World::CreateGameObject or Instantiate; destroyed by World::Destroy.
class GameObject : public Object {
 public:
  explicit GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

  // Needs world_ to be set: a newly constructed object has none yet.
  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0 to 31

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    // T's constructor runs before the component has an object, so it must not call gameObject(),
    // world() or transform(); AttachComponent sets the pointer they go through.
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* component = owned.get();
    AttachComponent(std::move(owned), HookMaskOf<T>());
    return component;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* typed = As<T>(*c); typed && !c->destroying()) return typed;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    AppendComponents(found);
    return found;
  }
  // Into a list the caller keeps, so a frame's lookups reuse its storage.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    out.clear();
    AppendComponents(out);
  }
  // Depth first from this object; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // Nothing under an inactive object is active, so the whole branch can be left out at once.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.children())
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    CollectInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    // Starts at this object and does not look at active flags, so a component on an inactive
    // parent is found too.
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* found = t->gameObject().GetComponent<T>()) return found;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Scene membership of the root this object hangs on.
  int scene() const;
  bool survivesSceneLoads() const;

 private:
  friend class World;
  friend class Transform;
  void AttachComponent(std::unique_ptr<Component> component, unsigned hooks);
  void RefreshActiveInHierarchy(bool parentActive);

  template <class T>
  void AppendComponents(std::vector<T*>& out) const {
    // Adds to the list without clearing it, which lets CollectInChildren gather a whole tree into
    // one list; the public calls do the clearing.
    for (const auto& c : components_)
      if (auto* typed = As<T>(*c); typed && !c->destroying()) out.push_back(typed);
  }
  // A class nothing derives from is told by its exact type: no search up the hierarchy, as a cast makes.
  template <class T>
  static T* As(Component& c) {
    // The static_cast relies on the exact type match before it. A class that is not final goes
    // through dynamic_cast, which also accepts types derived from T.
    if constexpr (std::is_final_v<T>)
      return typeid(c) == typeid(T) ? static_cast<T*>(&c) : nullptr;
    else
      return dynamic_cast<T*>(&c);
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    AppendComponents(out);
    for (Transform* child : transform_.children()) child->gameObject().CollectInChildren(out, includeInactive);
  }

  World* world_ = nullptr;
  std::string name_;
  // The world's list of the objects of this name, in creation order.
  GameObject* namePrev_ = nullptr;
  GameObject* nameNext_ = nullptr;
  std::uint64_t serial_ = 0;  // creation order
  std::string tag_ = "Untagged";
  int layer_ = 0;
  // The object's own switch. activeInHierarchy_ is this flag combined with those of all its
  // parents, and is kept up to date by RefreshActiveInHierarchy.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  // scene() and survivesSceneLoads() read this and the next flag from the root, so a child's own
  // values have no say in their answers.
  int scene_ = 0;
  bool survivesSceneLoads_ = false;
  Transform transform_;
  // Declared after transform_, so the destructor destroys the components first, while the
  // transform and the name still exist.
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace engine
