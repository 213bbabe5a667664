#pragma once
#include <string>
#include <string_view>

#include "platform/core/ComponentAllocator.h"
#include "platform/core/Object.h"

namespace engine {

class Collider;
class GameObject;
class Transform;
struct Collision;

// Which hooks a component type overrides; the loop walks only the lists a type joined.
enum HookFlag : unsigned {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
};

// A piece of behaviour or data attached to a scene object. Created only by
// GameObject::AddComponent, destroyed only by World::Destroy.
// Hooks are public in every subclass: the loop detects overrides by type.
class Component : public Object {
 public:
  static void* operator new(std::size_t size) { return ComponentAllocator::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { ComponentAllocator::Free(p, size); }

  GameObject& gameObject() const { return *gameObject_; }
  World& world() const;
  Transform& transform() const;
  const std::string& name() const;  // the scene object's name

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Lifecycle, called by the engine in the order the frame states.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Physics callbacks, delivered after the physics step.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}

  // An animation event or a designer-bound message naming an operation.
  // Returns true when this component answers to the name.
  virtual bool ReceiveMessage(std::string_view) { return false; }

  // Started, enabled, active in hierarchy and not being destroyed: the loop's
  // one test, read from the component alone (enableHookRan_ implies the rest).
  bool runnable() const { return started_ && enableHookRan_ && !destroying(); }

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  unsigned char hooks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableHookRan_ = false;  // OnEnable ran without a matching OnDisable
};

class Routine;
class RoutineHandle;

// A component with timed routines. Its routines stop when its object goes
// inactive or it is destroyed. Defined with the scheduler in platform/routines.
class Behaviour : public Component {
 public:
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
};

}  // namespace engine
