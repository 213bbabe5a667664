#include "combat/levels/CameraManager.h"

#include "platform/packages/tween/Tweens.h"

namespace Project_::Scripts_ {

void CameraManager::MoveLookAtPoint(engine::Vector3 pos, float time, engine::Transform* waveBarycenter) {
  _targetToFollow = nullptr;
  // The target waits here, not in the callback, whose few bytes are then
  // stored without an allocation; a glide begun later takes it over.
  _nextTarget = waveBarycenter;
  const int glide = ++_glides;
  engine::Tweens::Move(*lookAtPoint, pos, time).OnComplete([this, glide] {
    if (glide == _glides) _targetToFollow = _nextTarget;
  });
}

void CameraManager::Update() {
  if (engine::Transform* target = _targetToFollow.get()) lookAtPoint->SetPosition(target->position());
}

}  // namespace Project_::Scripts_
