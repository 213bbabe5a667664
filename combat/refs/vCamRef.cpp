/*
 * Awake publishes this object's virtual camera; a missing asset throws there, not later.
 */
#include "combat/refs/vCamRef.h"

#include <stdexcept>

#include "platform/core/GameObject.h"

void vCamRefSetter::Awake() {
  if (!camRef) throw std::logic_error("vCamRefSetter has no asset to fill");
  camRef->vCam = GetComponent<engine::VirtualCamera>();
}

