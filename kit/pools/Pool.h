#pragma once
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Prefab.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ZIDIV {

class PoolObject;

/// One pool of a PoolManager: what it makes and, while it runs, which of its
/// objects wait (oldest first) and which are handed out.
class Pool {
 public:
  std::string poolName;  ///<  the name PoolManager spawns by
  engine::PrefabRef poolPrefab;  ///<  the template; it must carry a PoolObject
  int startPoolQuantity = 0;  ///<  objects made when the pool starts
  std::vector<engine::Ref<PoolObject>> poolAvailable;  ///<  objects waiting, oldest first
  std::vector<engine::Ref<PoolObject>> poolUnAvailable;  ///<  objects handed out
  engine::Transform* poolParent = nullptr;  ///<  where the pool's objects live while they wait

  /// A copy sharing the template: the manager's running pools start from the settings' ones.
  Pool ShallowCopy() const { return *this; }
  /// Sets poolParent and watches its object, which may go with a scene the
  /// pool's manager outlives.
  void SetPoolParent(engine::Transform& parent);
  /// Makes one object under poolParent and adds it to the waiting ones.
  /// False, logged, when the template is missing or carries no PoolObject,
  /// or the parent has gone.
  bool InstantiateInPool();

 private:
  engine::Ref<engine::GameObject> parentObject_;
  bool parentWatched_ = false;
};

}  // namespace ZIDIV
