#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/packages/pool/GameObjectPool.h"

namespace engine {

// Put on every clone by its pool, so that the clone alone is enough to hand
// it back (PrefabPools::Despawn, a particle system's stop action).
class PooledClone : public Component {
 public:
  explicit PooledClone(GameObjectPool* pool) : pool_(pool) {}
  // Null once the pool is destroyed.
  GameObjectPool* pool() const { return pool_.get(); }

 private:
  Ref<GameObjectPool> pool_;
};

}  // namespace engine
