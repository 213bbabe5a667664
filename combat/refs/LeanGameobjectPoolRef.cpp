/*
 * Publishes the pool component found on this object through the asset, which must be assigned
 * before Awake runs.
 */
#include "combat/refs/LeanGameobjectPoolRef.h"

#include <stdexcept>

#include "platform/core/GameObject.h"

void LeanGameobjectPoolRefSetter::Awake() {
  if (!leanGameobjectPoolRef) throw std::logic_error("LeanGameobjectPoolRefSetter has no asset to fill");
  leanGameobjectPoolRef->leanGameobjectPool = GetComponent<engine::GameObjectPool>();
}

