/*
 * Keeps a stamped entry for each enabled camera and picks the live one by scanning them on every
 * call, so a changed priority counts from the next call without registering again.
 */
#include "platform/packages/vcam/VirtualCameraRegistry.h"

#include <algorithm>

#include "platform/packages/vcam/VirtualCamera.h"

namespace engine {

void VirtualCameraRegistry::Add(VirtualCamera& camera) {
  // Dropping any earlier entry prevents duplicates and lets the fresh stamp win ties.
  Remove(camera);
  cameras_.push_back({&camera, nextStamp_++});
}

void VirtualCameraRegistry::Remove(const VirtualCamera& camera) {
  // Also sweeps out entries whose camera no longer exists.
  std::erase_if(cameras_, [&camera](const Entry& e) { return !e.camera || e.camera.get() == &camera; });
}

VirtualCamera* VirtualCameraRegistry::live() const {
  VirtualCamera* best = nullptr;
  std::uint64_t bestStamp = 0;
  for (const Entry& e : cameras_) {
    VirtualCamera* camera = e.camera.get();
    if (!camera || !camera->isActiveAndEnabled() || camera->destroying()) continue;
    if (!best || camera->priority > best->priority || (camera->priority == best->priority && e.enabledAt > bestStamp)) {
      best = camera;
      bestStamp = e.enabledAt;
    }
  }
  return best;
}

}  // namespace engine
