#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "kit/pools/Pool.h"
#include "kit/pools/PoolManagerSettings.h"
#include "platform/core/Component.h"

namespace engine {
class Transform;
}

namespace ZIDIV {

class PoolObject;

/// Named pools of reusable objects, made ahead on the first frame, handed
/// out first-in first-out, grown one object at a time when a pool runs dry.
/// A handed-out object comes switched off; the caller places and activates it.
class PoolManager : public engine::Component {
 public:
  static inline PoolManager* Instance = nullptr;  ///< the last manager created

  std::shared_ptr<PoolManagerSettings> poolSettings;  ///<  the pools to make; copied into pools on the first frame
  std::vector<Pool> pools;  ///<  the running pools, by index
  engine::Transform* poolsParent = nullptr;  ///<  made on the first frame: where the pools' objects wait

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// None when the index is not a pool's.
  PoolObject* GetFromPool(int _poolId);
  /// From the first pool of that name (exact match), else from pool 0.
  PoolObject* GetFromPool(std::string_view _poolName);
  /// An object no pool has handed out is left alone.
  void SendBackToPool(PoolObject* _poolObject);

 private:
  void InitPools();
};

}  // namespace ZIDIV
