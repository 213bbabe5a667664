#pragma once
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/packages/singleton/SingletonRegistry.h"

namespace engine {

// Base of a scene component with one instance per World, reached through
//   CameraManager::Instance(world)
// which gives the registered instance; else the first active one found in
// the loaded scenes (which is then registered); else one made on a new scene
// object named after the type. An instance registers itself in Awake and is
// cleared in OnDestroy; a second instance created while one is registered is
// left alone and does not replace it. Instances live as long as their scene
// object. A subclass that overrides Awake or OnDestroy calls the base's.
template <class T>
class Singleton : public Behaviour {
 public:
  static T* Instance(World& world) {
    SingletonRegistry& registry = world.service<SingletonRegistry>();
    if (Component* registered = registry.Find(typeid(T))) return static_cast<T*>(registered);
    T* instance = world.FindObjectOfType<T>();
    if (!instance) instance = world.CreateGameObject(SingletonRegistry::ObjectNameFor(typeid(T)))->template AddComponent<T>();
    registry.Register(typeid(T), *instance);  // also when made inside a construction, before its Awake
    return instance;
  }

  void Awake() override { world().template service<SingletonRegistry>().Register(typeid(T), *this); }
  void OnDestroy() override { world().template service<SingletonRegistry>().Unregister(typeid(T), *this); }
};

}  // namespace engine
