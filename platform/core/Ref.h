#pragma once
#include <type_traits>

#include "platform/core/ObjectRegistry.h"

namespace engine {

ObjectRegistry& RegistryOf(const World& world);

// A weak reference to a scene object or component. It reads empty once its
// object has been destroyed (at the end of the frame that destroyed it).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {  // NOLINT: implicit on purpose, like assigning a reference field
    if (object) {
      registry_ = &RegistryOf(object->world());
      id_ = static_cast<const Object&>(*object).id();
    }
  }

  T* get() const {
    if (!registry_) return nullptr;
    Object* object = registry_->Lookup(id_);
    return object ? static_cast<T*>(object) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  ObjectId id() const { return id_; }

 private:
  const ObjectRegistry* registry_ = nullptr;
  ObjectId id_;
};

}  // namespace engine
