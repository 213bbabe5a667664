/*
 * Makes one instance of the pool's template under its parent and lists it as available. poolParent
 * must be set first, which SetPoolParent does; each failed check logs an error and returns false
 * with nothing added to the pool.
 */
#include "kit/pools/Pool.h"

#include "kit/pools/PoolObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Instantiate.h"

namespace ZIDIV {

void Pool::SetPoolParent(engine::Transform& parent) {
  poolParent = &parent;
  parentObject_ = &parent.gameObject();
  parentWatched_ = true;
}

bool Pool::InstantiateInPool() {
  if (!poolParent) {
    engine::Log::Error("PoolManager: pool '" + poolName + "' has not been filled; nothing made");
    return false;
  }
  // The flag tells that a parent object was recorded, so an empty parentObject_ here means that it
  // has gone.
  if (parentWatched_ && !parentObject_) {
    // Cleared so that a later call stops at the first check.
    poolParent = nullptr;
    engine::Log::Error("PoolManager: the parent object of pool '" + poolName + "' has gone; nothing made");
    return false;
  }
  engine::World& world = poolParent->gameObject().world();
  if (!poolPrefab) {
    engine::Log::Error("PoolManager: pool '" + poolName + "' has no template; nothing made");
    return false;
  }
  engine::GameObject* made = engine::Instantiate(world, *poolPrefab, *poolParent);
  PoolObject* object = made ? made->GetComponent<PoolObject>() : nullptr;
  if (!object) {
    engine::Log::Error("PoolManager: the template '" + poolPrefab->name + "' of pool '" + poolName +
                       "' carries no PoolObject; the object made was removed");
    if (made) world.Destroy(made);
    return false;
  }
  // The object is already listed as available when its Init runs.
  poolAvailable.emplace_back(object);
  object->Init();
  return true;
}

}  // namespace ZIDIV
