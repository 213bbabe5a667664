#pragma once
#include <unordered_map>

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/packages/pool/GameObjectPool.h"
#include "platform/scene/Prefab.h"

namespace engine {

class GameObject;

// Pools keyed by template, for effects spawned by template alone. A
// template's pool (unlimited, no recycling) is made on its first spawn as an
// object of the active scene, so it goes with that scene and the next scene
// gets a fresh one.
class PrefabPools : public System {
 public:
  using System::System;

  // A clone at the template's own placement, with no parent; null for no template.
  GameObject* Spawn(const PrefabRef& prefab);
  // Hands a clone back to the pool it came from (whichever pool that is). A
  // clone whose pool is gone is destroyed; anything else is refused with a warning.
  void Despawn(GameObject* clone);

 private:
  std::unordered_map<const Prefab*, Ref<GameObjectPool>> pools_;
};

}  // namespace engine
