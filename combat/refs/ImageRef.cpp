/*
 * Stores this object's Image in the assigned asset on Awake, and throws if there is none.
 */
#include "combat/refs/ImageRef.h"

#include <stdexcept>

#include "platform/core/GameObject.h"

namespace DefaultNamespace {

void ImageRefSetter::Awake() {
  if (!imageRef) throw std::logic_error("ImageRefSetter has no asset to fill");
  imageRef->image = GetComponent<engine::Image>();
}

}  // namespace DefaultNamespace
