/*
 * Each late step asks the registry for the live virtual camera, works out the wanted position and
 * rotation, moves part or all of the way there, and then hands on the field of view. live_ holds
 * the camera of the previous step, which is how a switch is told from a continued follow.
 */
#include "platform/packages/vcam/CameraBrain.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/packages/vcam/VirtualCamera.h"
#include "platform/packages/vcam/VirtualCameraRegistry.h"

namespace engine {

void CameraBrain::LateUpdate() {
  VirtualCamera* camera = world().service<VirtualCameraRegistry>().live();
  if (!camera) {
    // Forgetting the camera makes the next live one a cut, even if it is the same one again.
    live_ = nullptr;
    return;
  }
  Transform& self = transform();
  const Transform& own = camera->transform();
  const bool cut = live_.get() != camera;
  // Exponential smoothing: frame-rate independent, and never past the goal.
  const float dt = world().time().deltaTime();
  // With damping 0.5 and dt 0.1 this is 1 - e^-0.2, so about 18 % of the remaining gap closes this
  // frame.
  const float follow = cut || camera->damping <= 0.f ? 1.f : 1.f - std::exp(-dt / camera->damping);

  const GameObject* followed = camera->follow.get();
  const Vector3 wantedPosition = followed ? followed->transform().position() + camera->followOffset : own.position();
  const Vector3 position = Vector3::Lerp(self.position(), wantedPosition, follow);

  Quaternion wantedRotation = own.rotation();
  if (const GameObject* target = camera->lookAt.get()) {
    // Measured from the position about to be set, not the wanted one. Almost on top of the target
    // there is no usable direction, so the virtual camera's own rotation stands.
    const Vector3 toTarget = target->transform().position() - position;
    if (toTarget.sqrMagnitude() > 1e-12f) wantedRotation = Quaternion::LookRotation(toTarget, Vector3::up());
  }
  self.SetPosition(position);
  self.SetRotation(follow >= 1.f ? wantedRotation : Quaternion::Slerp(self.rotation(), wantedRotation, follow));

  live_ = camera;
  if (applyFieldOfView && (cut || camera->fieldOfView != appliedFieldOfView_)) {
    appliedFieldOfView_ = camera->fieldOfView;
    applyFieldOfView(camera->fieldOfView);
  }
}

}  // namespace engine
