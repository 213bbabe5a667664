#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/WeakTransform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Prefab.h"

namespace engine {

class GameObject;
class Transform;

// Keeps clones of one template for reuse, as Lean Pool does. A spawn takes a
// despawned clone (or makes one), places it, resets its local scale to the
// template's, activates it and then tells its PoolListeners (OnSpawn); a new
// clone has had its creation hooks by then. Despawn tells them (OnDespawn),
// deactivates the clone and keeps it under the pool for the next spawn.
//
// When `capacity` clones exist and none is despawned, a pool with `recycle`
// reuses its oldest spawned clone in place (OnDespawn, then placed and
// OnSpawn, without going inactive); one without returns null (and says so
// once in the log). A clone destroyed by anyone else simply
// leaves the pool. Once warm, spawn and despawn allocate nothing.
class GameObjectPool : public Behaviour {
 public:
  PrefabRef prefab;
  int capacity = 0;  // clones at most; 0 = unlimited
  bool recycle = false;
  int preload = 0;  // clones made ahead: woken (Awake, OnEnable), then switched off

  // Preloads when created; again on the first frame, for values set after creation.
  void Awake() override;
  void Start() override;

  // As a child of `parent`, at the template's own local placement.
  GameObject* Spawn(Transform& parent);
  // At a world placement, under `parent` if one is given.
  GameObject* Spawn(Vector3 position, Quaternion rotation, Transform* parent = nullptr);
  // At a world position with the pool object's own rotation, no parent.
  GameObject* Spawn(Vector3 position);

  // Room under `parent` for every clone at once. A spawn under a parent does
  // it the first time; a user that always spawns under one parent (a gun's
  // muzzle) calls it ahead, so no spawn in play grows the parent's list.
  void ReserveRoomUnder(Transform& parent);

  // A clone that is not spawned from this pool is left alone (with a warning).
  void Despawn(GameObject* clone);
  void DespawnAll();

  int spawnedCount() const;
  int despawnedCount() const;

 private:
  struct Placement {
    Transform* parent;
    bool world;  // position and rotation are world values; else the template's own local ones
    Vector3 position;
    Quaternion rotation;
  };
  GameObject* SpawnAt(const Placement& placement);
  GameObject* MakeClone(const Placement& placement);
  void Place(GameObject& clone, const Placement& placement) const;
  void Preload();
  void Prune();
  int total() const { return static_cast<int>(spawned_.size() + despawned_.size()); }

  std::vector<Ref<GameObject>> spawned_;  // oldest first
  std::vector<Ref<GameObject>> despawned_;
  bool refusalLogged_ = false;
  WeakTransform reservedParent_;  // the last parent given room for the clones
};

}  // namespace engine
