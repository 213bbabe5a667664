/*
 * Awake shares this object's Image through imgRef, which must be set beforehand.
 */
#include "combat/refs/ImgRef.h"

#include <stdexcept>

#include "platform/core/GameObject.h"

void ImgRefSetter::Awake() {
  if (!imgRef) throw std::logic_error("ImgRefSetter has no asset to fill");
  imgRef->image = GetComponent<engine::Image>();
}

