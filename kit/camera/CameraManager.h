#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ZIDIV {

class CameraController;

/// Names the camera controller the rest of the kit uses.
class CameraManager : public engine::Component {
 public:
  std::vector<engine::Ref<CameraController>> cameraControllers;  ///<  the scene's controllers, for the designer; nothing reads it
  engine::Ref<CameraController> defaultCameraController;  ///<  becomes current when the manager is created

  /// The kit's current controller; null once that controller is gone.
  static CameraController* CurrentCameraController() { return currentCameraController_; }

  void Awake() override;

 private:
  friend class CameraController;
  /// A controller that goes stops being current.
  static void Forget(const CameraController& controller);

  static inline CameraController* currentCameraController_ = nullptr;
};

}  // namespace ZIDIV
