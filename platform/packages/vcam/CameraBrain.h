#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

class VirtualCamera;

// On the main camera's object: in the late step of each frame (after the
// frame's moves and tweens) it places its transform where the live virtual
// camera wants it. A change of live camera cuts; damping applies only while
// one camera stays live. The camera component itself belongs to the render
// package: set applyFieldOfView to pass the live camera's field of view on.
class CameraBrain : public Behaviour {
 public:
  std::function<void(float degrees)> applyFieldOfView;

  void LateUpdate() override;
  // The virtual camera followed in the last late step; null before the first or with none live.
  VirtualCamera* liveCamera() const { return live_.get(); }

 private:
  Ref<VirtualCamera> live_;
  float appliedFieldOfView_ = -1.f;
};

}  // namespace engine
