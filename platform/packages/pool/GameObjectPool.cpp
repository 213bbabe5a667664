/*
 * Hands out clones of one template and takes them back, moving them between a list of spawned
 * clones and a list of despawned ones. The Spawn overloads pack their arguments into a Placement
 * and meet in SpawnAt, which reuses a waiting clone, makes a new one, recycles the oldest or
 * refuses, tried in that order. Both lists hold Refs, so a clone destroyed elsewhere leaves a dead
 * entry behind until Prune drops it.
 */
#include "platform/packages/pool/GameObjectPool.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/pool/PoolListener.h"
#include "platform/packages/pool/PooledClone.h"
#include "platform/scene/Instantiate.h"

namespace engine {
namespace {

// Also true for an object whose destruction has begun while its Ref still resolves.
bool Gone(const Ref<GameObject>& ref) {
  const GameObject* object = ref.get();
  return !object || object->destroying();
}

// Call it only from inside a catch block: the bare throw raises the current exception again to
// read its message, and with none in flight it would terminate the program.
void LogListenerFailure(const Component& component, const char* hook) {
  std::string reason = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
  }
  Log::Error(component.name() + " (" + DemangledTypeName(typeid(component)) + ")." + hook + " threw: " + reason);
}

// Indexed walks: a listener may add components or children while it is told.
void Notify(GameObject& object, bool spawn) {
  const auto& components = object.components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* component = components[i].get();
    if (component->destroying()) continue;
    auto* listener = dynamic_cast<PoolListener*>(component);
    if (!listener) continue;
    // An exception is logged here and the walk goes on, so the remaining listeners still hear the
    // hook.
    try {
      spawn ? listener->OnSpawn() : listener->OnDespawn();
    } catch (...) {
      LogListenerFailure(*component, spawn ? "OnSpawn" : "OnDespawn");
    }
  }
  const auto& children = object.transform().children();
  for (std::size_t i = 0; i < children.size(); ++i) Notify(children[i]->gameObject(), spawn);
}

}  // namespace

void GameObjectPool::Awake() { Preload(); }

void GameObjectPool::Start() { Preload(); }

GameObject* GameObjectPool::Spawn(Transform& parent) {
  // The empty position and rotation are not read: with `world` false, the template's local values
  // are used.
  return SpawnAt({&parent, false, {}, {}});
}

GameObject* GameObjectPool::Spawn(Vector3 position, Quaternion rotation, Transform* parent) {
  return SpawnAt({parent, true, position, rotation});
}

GameObject* GameObjectPool::Spawn(Vector3 position) { return SpawnAt({nullptr, true, position, transform().rotation()}); }

GameObject* GameObjectPool::SpawnAt(const Placement& placement) {
  if (!prefab) {
    Log::Error("pool '" + name() + "' has no template to spawn");
    return nullptr;
  }
  // Dead entries have to go first, or they would count against the capacity and could be picked
  // for reuse below.
  Prune();
  if (placement.parent && placement.parent != &transform()) ReserveRoomUnder(*placement.parent);
  GameObject* clone = nullptr;
  bool made = false;
  if (!despawned_.empty()) {
    clone = despawned_.back().get();
    despawned_.pop_back();
  } else if (capacity <= 0 || total() < capacity) {
    clone = MakeClone(placement);
    made = true;
  } else if (recycle && !spawned_.empty()) {
    // Recycled in place, as Lean Pool does: told of its despawn, but it stays active.
    clone = spawned_.front().get();
    // Off the list before its listeners run, so a listener that despawns this clone gets only a
    // warning and cannot put it among the waiting ones while it is being reused.
    spawned_.erase(spawned_.begin());
    const Ref<GameObject> kept = clone;
    Notify(*clone, false);
    if (Gone(kept)) return SpawnAt(placement);  // its listener destroyed it: room for a new one
  } else {
    if (!refusalLogged_) {
      Log::Warning("pool '" + name() + "' is full (" + std::to_string(capacity) + ") and does not recycle");
      refusalLogged_ = true;
    }
    return nullptr;
  }
  // A new clone was placed by Instantiate. A reused one is placed before SetActive, so whatever
  // activation sets off finds it in its new position.
  if (!made) {
    Place(*clone, placement);
    clone->SetActive(true);
  }
  // Added at the back, which keeps the list oldest first for recycling, and before OnSpawn, so
  // that a listener may already despawn the clone.
  spawned_.push_back(clone);
  Notify(*clone, true);
  return clone;
}

void GameObjectPool::ReserveRoomUnder(Transform& parent) {
  // Only the last parent is remembered, so spawns that alternate between two parents come past
  // this check each time.
  if (reservedParent_.get() == &parent) return;
  // A parent with 3 children and a pool of capacity 20 that holds 5 clones gets room for 23.
  parent.ReserveChildren(parent.childCount() + static_cast<std::size_t>(std::max(total(), capacity)));
  reservedParent_ = &parent;
}

void GameObjectPool::Place(GameObject& clone, const Placement& placement) const {
  Transform& t = clone.transform();
  // The parent comes first because the local values below are relative to it, and world values set
  // earlier would shift with the change of parent.
  t.SetParent(placement.parent, false);
  if (placement.world) {
    t.SetPosition(placement.position);
    t.SetRotation(placement.rotation);
  } else {
    t.SetLocalPosition(prefab->position);
    t.SetLocalRotation(prefab->rotation);
  }
  t.SetLocalScale(prefab->scale);
}

GameObject* GameObjectPool::MakeClone(const Placement& placement) {
  GameObject* clone;
  {
    // The marker joins before the creation hooks run, so they see a whole clone.
    World::ConstructionScope scope(world());
    // Without world values there is a parent to dereference, since only Spawn(Transform&) builds
    // such a Placement.
    clone = placement.world
                ? Instantiate(world(), *prefab, placement.position, placement.rotation, placement.parent)
                : Instantiate(world(), *prefab, *placement.parent);
    clone->AddComponent<PooledClone>(this);
  }
  return clone;
}

void GameObjectPool::Preload() {
  if (!prefab) return;
  Prune();
  // A bounded pool's lists hold all its clones from the start: a spawn or despawn in play moves, never grows.
  if (capacity > 0) {
    spawned_.reserve(static_cast<std::size_t>(capacity));
    despawned_.reserve(static_cast<std::size_t>(capacity));
  }
  // Counts the clones that exist already, so the second call from Start only makes up what is
  // lacking. With preload 5 and capacity 3 it stops at 3.
  while (total() < preload && (capacity <= 0 || total() < capacity)) {
    GameObject* clone;
    {
      World::ConstructionScope scope(world());
      clone = Instantiate(world(), *prefab, transform());
      clone->AddComponent<PooledClone>(this);
    }
    // Awake and OnEnable have run by now, so what they set up (bodies,
    // particle room, list places) is made with the scene, not in play.
    clone->SetActive(false);
    despawned_.push_back(clone);
  }
}

void GameObjectPool::Despawn(GameObject* clone) {
  if (!clone) return;
  auto it = std::find_if(spawned_.begin(), spawned_.end(), [clone](const Ref<GameObject>& r) { return r == clone; });
  if (it == spawned_.end()) {
    const bool waiting =
        std::any_of(despawned_.begin(), despawned_.end(), [clone](const Ref<GameObject>& r) { return r == clone; });
    Log::Warning("pool '" + name() + "': '" + clone->name() + (waiting ? "' is already despawned" : "' is not its clone"));
    return;
  }
  spawned_.erase(it);
  // A clone already being destroyed just leaves the list; it is neither told nor kept.
  if (clone->destroying()) return;
  const Ref<GameObject> kept = clone;
  Notify(*clone, false);
  // A listener may have destroyed the clone, and a dead one must not join the waiting list.
  if (Gone(kept)) return;
  clone->SetActive(false);
  clone->transform().SetParent(&transform(), false);
  despawned_.push_back(clone);
}

void GameObjectPool::DespawnAll() {
  while (!spawned_.empty()) {
    GameObject* clone = spawned_.back().get();
    // Despawn returns at once on null, so a dead entry has to be popped here or the loop would
    // never end.
    if (!clone) {
      spawned_.pop_back();
      continue;
    }
    Despawn(clone);
  }
}

void GameObjectPool::Prune() {
  std::erase_if(spawned_, Gone);
  std::erase_if(despawned_, Gone);
}

int GameObjectPool::spawnedCount() const {
  // Counts live entries instead of taking the size, as destroyed clones stay listed until the next
  // Prune.
  return static_cast<int>(std::count_if(spawned_.begin(), spawned_.end(), [](const auto& r) { return !Gone(r); }));
}

int GameObjectPool::despawnedCount() const {
  return static_cast<int>(std::count_if(despawned_.begin(), despawned_.end(), [](const auto& r) { return !Gone(r); }));
}

}  // namespace engine
