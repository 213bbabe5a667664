#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

// A weak reference to a transform: empty once its scene object is destroyed.
class WeakTransform {
 public:
  WeakTransform() = default;
  WeakTransform(std::nullptr_t) {}
  WeakTransform(Transform* transform) : object_(transform ? &transform->gameObject() : nullptr) {}  // NOLINT
  WeakTransform(Transform& transform) : object_(&transform.gameObject()) {}                         // NOLINT

  Transform* get() const {
    GameObject* object = object_.get();
    return object ? &object->transform() : nullptr;
  }
  Transform* operator->() const { return get(); }
  Transform& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  Ref<GameObject> object_;
};

}  // namespace engine
