/*
 * Makes the default controller current at creation, and clears the shared pointer only for the
 * controller it names.
 */
#include "kit/camera/CameraManager.h"

#include "kit/camera/CameraController.h"

namespace ZIDIV {

void CameraManager::Awake() { currentCameraController_ = defaultCameraController.get(); }

void CameraManager::Forget(const CameraController& controller) {
  if (currentCameraController_ == &controller) currentCameraController_ = nullptr;
}

}  // namespace ZIDIV
