/*
 * Stores this object's own transform in the asset, which must be assigned before Awake or it
 * throws.
 */
#include "combat/refs/TransformRef.h"

#include <stdexcept>

#include "platform/core/GameObject.h"

namespace Project_::ScriptableObjects_ {

void TransformRefSetter::Awake() {
  if (!transformRef) throw std::logic_error("TransformRefSetter has no asset to fill");
  transformRef->transform = &transform();
}

}  // namespace Project_::ScriptableObjects_
