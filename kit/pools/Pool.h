#pragma once
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Prefab.h"

namespace engine {
class Transform;
}

namespace ZIDIV {

class PoolObject;

// One pool of a PoolManager: what it makes and, while it runs, which of its
// objects wait (oldest first) and which are handed out.
class Pool {
 public:
  std::string poolName;
  engine::PrefabRef poolPrefab;
  int startPoolQuantity = 0;
  std::vector<engine::Ref<PoolObject>> poolAvailable;
  std::vector<engine::Ref<PoolObject>> poolUnAvailable;
  engine::Transform* poolParent = nullptr;

  Pool ShallowCopy() const { return *this; }
  // Makes one object under poolParent and adds it to the waiting ones.
  // False, logged, when the template is missing or carries no PoolObject.
  bool InstantiateInPool();
};

}  // namespace ZIDIV
