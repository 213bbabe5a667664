#pragma once
#include "platform/core/WeakTransform.h"
#include "platform/packages/singleton/Singleton.h"

namespace Project_::Scripts_ {

// Moves the point the in-game virtual camera looks at: a glide to each new
// wave, then it follows that wave's barycentre.
class CameraManager : public engine::Singleton<CameraManager> {
 public:
  engine::Transform* lookAtPoint = nullptr;

  void Update() override;
  void MoveLookAtPoint(engine::Vector3 pos, float time, engine::Transform* waveBarycenter);

 private:
  engine::WeakTransform _targetToFollow;
  engine::WeakTransform _nextTarget;  // followed once the latest glide ends
  int _glides = 0;
};

}  // namespace Project_::Scripts_
