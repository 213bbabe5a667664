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

/// Which hooks a component type overrides; the loop walks only the lists a type joined.
enum HookFlag : unsigned {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  // Its hooks read its object's place (a type says so with a `static constexpr
  // bool kHooksReadPlace = true`): the loop asks for it a few components ahead.
  kHookReadsPlace = 1u << 3,
};

/// @brief A piece of behaviour or data attached to a scene object.
///
/// Created only by GameObject::AddComponent, destroyed only by
/// World::Destroy (at the end of the frame). Hooks are public in every
/// subclass: the loop detects overrides by type and walks only the lists of
/// the hooks a type overrides. A hook that throws is logged with its object
/// and component, and the frame goes on with the next hook. See the start
/// page for the order of one frame.
class Component : public Object {
 public:
  static void* operator new(std::size_t size) { return ComponentAllocator::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { ComponentAllocator::Free(p, size); }

  /// The scene object the component is on; valid for the component's whole life.
  GameObject& gameObject() const { return *gameObject_; }
  /// The world of the component's object: its services, time, input and preferences.
  World& world() const;
  /// The object's transform.
  Transform& transform() const;
  const std::string& name() const;  ///< the scene object's name

  /// Whether the component itself is switched on (its object may still be inactive).
  bool enabled() const { return enabled_; }
  /// Switches the component on or off: OnEnable or OnDisable runs at once
  /// when its object is active in the hierarchy.
  void SetEnabled(bool enabled);
  /// Enabled, and its object and every parent active.
  bool isActiveAndEnabled() const { return activeAndEnabled_; }

  /// The first component of type T on the same object, or null.
  template <class T> T* GetComponent() const;
  /// The first T on the object or below it, depth first; inactive objects only when asked.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  /// The first T on the object or above it.
  template <class T> T* GetComponentInParent() const;

  /// Once, when the component is created on an active object, or when its
  /// object first becomes active. Inside a construction scope (a scene or
  /// template recipe) it runs when the outermost scope ends, so it sees its
  /// whole tree and the designer's fields. It may create and destroy objects.
  virtual void Awake() {}
  /// Each time the component becomes enabled and active, right after Awake
  /// the first time, inside the call that caused it.
  virtual void OnEnable() {}
  /// Once, before the component's first Update, at the start of the next
  /// frame after it became enabled (step 2 of the frame).
  virtual void Start() {}
  /// Each fixed step (0.02 s of scaled time, as many as are due), before the physics step.
  virtual void FixedUpdate() {}
  /// Once a frame, after input became readable (step 5 of the frame).
  virtual void Update() {}
  /// Once a frame, after every Update, routine and tween (step 7): cameras follow here.
  virtual void LateUpdate() {}
  /// Each time the component stops being enabled and active (switched off,
  /// its object deactivated, or before OnDestroy); its routines stop.
  virtual void OnDisable() {}
  /// Once, if Awake ran, when the component or its object is destroyed (at the end of the
  /// frame of the Destroy call); weak references read empty afterwards.
  virtual void OnDestroy() {}

  /// After the physics step, once for each new contact with a solid collider.
  virtual void OnCollisionEnter(const Collision&) {}
  /// After the physics step, once when a trigger and another collider start to overlap;
  /// both objects' components are told, each with the other collider.
  virtual void OnTriggerEnter(Collider&) {}

  /// An animation event or a designer-bound message naming an operation.
  /// Returns true when this component answers to the name.
  virtual bool ReceiveMessage(std::string_view) { return false; }

  // Started, enabled, active in hierarchy and not being destroyed: the loop's
  // one test, read from the component alone (enableHookRan_ implies the rest).
  bool runnable() const { return started_ && enableHookRan_ && !destroying(); }
  /// Which hooks its type overrides, and what they read (HookFlag).
  unsigned hooks() const { return hooks_; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  unsigned char hooks_ = 0;
  bool enabled_ = true;
  // enabled_ and the object's activeInHierarchy(), kept here so that a crowd's
  // per-frame checks read no object.
  bool activeAndEnabled_ = false;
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
