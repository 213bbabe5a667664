#include "combat/levels/CameraManager.h"

#include "platform/packages/tween/Tweens.h"

namespace Project_::Scripts_ {

void CameraManager::MoveLookAtPoint(engine::Vector3 pos, float time, engine::Transform* waveBarycenter) {
  _targetToFollow = nullptr;
  engine::WeakTransform target(waveBarycenter);
  engine::Tweens::Move(*lookAtPoint, pos, time).OnComplete([this, target] { _targetToFollow = target; });
}

void CameraManager::Update() {
  if (engine::Transform* target = _targetToFollow.get()) lookAtPoint->SetPosition(target->position());
}

}  // namespace Project_::Scripts_
