#pragma once
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/System.h"

namespace engine {

// The registered instance of each Singleton type, per World: a test or a
// second world never sees another world's managers.
class SingletonRegistry : public System {
 public:
  using System::System;

  // The registered instance, while it lives and is not being destroyed.
  Component* Find(std::type_index type) const;
  // Registers `instance` unless a live one is registered already; true when it is the one.
  bool Register(std::type_index type, Component& instance);
  void Unregister(std::type_index type, const Component& instance);

  // "CameraManager" for Project_::Scripts_::CameraManager: the name of a made instance's object.
  static std::string ObjectNameFor(const std::type_info& type);

 private:
  std::unordered_map<std::type_index, Ref<Component>> instances_;
};

}  // namespace engine
