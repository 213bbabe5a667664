/*
 * Keeps the registry in step with the enabled state; enabling again makes a camera the newest in
 * priority ties.
 */
#include "platform/packages/vcam/VirtualCamera.h"

#include "platform/core/World.h"
#include "platform/packages/vcam/VirtualCameraRegistry.h"

namespace engine {

void VirtualCamera::OnEnable() { world().service<VirtualCameraRegistry>().Add(*this); }

void VirtualCamera::OnDisable() { world().service<VirtualCameraRegistry>().Remove(*this); }

}  // namespace engine
