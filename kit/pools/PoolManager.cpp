/*
 * Turns the pool descriptions in the settings into running pools and moves objects between each
 * pool's waiting and handed-out lists. InitPools fills pools at Start, so a GetFromPool call
 * before that finds no pool and gives null. A taken object leaves the front of poolAvailable for
 * poolUnAvailable, and SendBackToPool puts it at the back of poolAvailable, so the one that has
 * waited longest is reused first.
 */
#include "kit/pools/PoolManager.h"

#include <algorithm>

#include "kit/pools/PoolObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ZIDIV {

void PoolManager::Awake() { Instance = this; }

void PoolManager::OnDestroy() {
  // A manager created later may already hold Instance, and the end of an older one must not clear
  // it.
  if (Instance == this) Instance = nullptr;
}

void PoolManager::Start() { InitPools(); }

void PoolManager::InitPools() {
  pools.clear();
  poolsParent = &world().CreateGameObject("poolsParent")->transform();
  if (!poolSettings) {
    engine::Log::Error("PoolManager on '" + name() + "' has no pool settings; it keeps no pools");
    return;
  }
  for (const Pool& described : poolSettings->pools) {
    pools.push_back(described.ShallowCopy());
    Pool& pool = pools.back();
    // The copy brings along whatever lists the settings' pool holds; both are emptied so that this
    // pool starts only with objects it makes itself.
    pool.poolAvailable.clear();
    pool.poolUnAvailable.clear();
    pool.SetPoolParent(world().CreateGameObject("ZIDIV.PoolManager+Pool")->transform());
    for (int i = 0; i < pool.startPoolQuantity; ++i)
      if (!pool.InstantiateInPool()) break;  // one message for a broken template, not one an object
  }
}

PoolObject* PoolManager::GetFromPool(int _poolId) {
  if (_poolId < 0 || static_cast<std::size_t>(_poolId) >= pools.size()) return nullptr;
  Pool& pool = pools[static_cast<std::size_t>(_poolId)];
  // Objects someone else destroyed have left the pool.
  std::erase_if(pool.poolAvailable, [](const engine::Ref<PoolObject>& held) { return !held; });
  // A pool that has run dry grows by one object here, which is what makes front() below valid.
  if (pool.poolAvailable.empty() && !pool.InstantiateInPool()) return nullptr;
  engine::Ref<PoolObject> taken = pool.poolAvailable.front();
  pool.poolUnAvailable.push_back(taken);
  pool.poolAvailable.erase(pool.poolAvailable.begin());
  return pool.poolUnAvailable.back().get();
}

PoolObject* PoolManager::GetFromPool(std::string_view _poolName) {
  for (std::size_t i = 0; i < pools.size(); ++i)
    if (pools[i].poolName == _poolName) return GetFromPool(static_cast<int>(i));
  // With no pools at all, the index check in the other overload turns this fallback into null.
  return GetFromPool(0);
}

void PoolManager::SendBackToPool(PoolObject* _poolObject) {
  if (!_poolObject) return;
  for (Pool& pool : pools) {
    auto it = std::find(pool.poolUnAvailable.begin(), pool.poolUnAvailable.end(), _poolObject);
    // An object sent back twice is no longer in poolUnAvailable the second time, so it cannot
    // enter the waiting list twice.
    if (it == pool.poolUnAvailable.end()) continue;
    pool.poolUnAvailable.erase(it);
    _poolObject->Clear();
    pool.poolAvailable.emplace_back(_poolObject);
  }
}

}  // namespace ZIDIV
