#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {

// A placement the main camera may take, in the manner of Cinemachine: the
// active one with the highest priority is live, and the CameraBrain on the
// main camera follows it (ties go to the one enabled last).
class VirtualCamera : public Behaviour {
 public:
  int priority = 10;
  // The camera sits at this object's position + followOffset (world axes);
  // without one, at the virtual camera's own position.
  Ref<GameObject> follow;
  Vector3 followOffset;
  // The camera looks at this object with world up; without one, it takes
  // the virtual camera's own rotation.
  Ref<GameObject> lookAt;
  float fieldOfView = 60.f;  // degrees, vertical
  // Seconds to close most of the gap (about 63 %) to the wanted placement; 0 = hard.
  float damping = 0.f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
