/*
 * Finds or makes the pool for a template and spawns from it. The way back does not use the map:
 * the PooledClone marker on the clone names its pool.
 */
#include "platform/packages/pool/PrefabPools.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/pool/PooledClone.h"

namespace engine {

GameObject* PrefabPools::Spawn(const PrefabRef& prefab) {
  if (!prefab) {
    Log::Error("PrefabPools: no template to spawn");
    return nullptr;
  }
  GameObjectPool* pool = nullptr;
  auto it = pools_.find(prefab.get());
  if (it != pools_.end()) pool = it->second.get();
  // A map entry can outlive its pool. Its Ref then reads null, or the pool is on its way out, and
  // the entry is overwritten with a fresh pool.
  if (!pool || pool->destroying()) {
    GameObject* holder = world().CreateGameObject(prefab->name + " pool");
    pool = holder->AddComponent<GameObjectPool>();
    pool->prefab = prefab;
    pools_[prefab.get()] = pool;
  }
  return pool->Spawn(prefab->position, prefab->rotation);
}

void PrefabPools::Despawn(GameObject* clone) {
  if (!clone || clone->destroying()) return;
  const PooledClone* marker = clone->GetComponent<PooledClone>();
  if (!marker) {
    Log::Warning("PrefabPools: '" + clone->name() + "' did not come from a pool");
    return;
  }
  if (GameObjectPool* pool = marker->pool(); pool && !pool->destroying()) {
    pool->Despawn(clone);
  } else {
    world().Destroy(clone);  // its pool went with its scene
  }
}

}  // namespace engine
