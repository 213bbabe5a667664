#pragma once
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/routines/Routine.h"

namespace engine {
class Camera;
}

namespace ZIDIV {

/// One camera rig: screen fractions to camera pixels and back, its starting
/// place, and moves and turns at once or over a duration.
class CameraController : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> cam;
  engine::Vector3 startPosition;
  /// The timed move (turn) started last. Kept after it has finished, so a
  /// later timed request without override is ignored; only an override clears it.
  std::optional<engine::RoutineHandle> positionLerp;
  std::optional<engine::RoutineHandle> rotationLerp;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  engine::Vector2 RatioToPixelPosition(engine::Vector2 ratioBasedPosition) const;
  engine::Vector2 PixelToRatioPosition(engine::Vector2 pixelBasedPosition) const;

  void ResetCamera();
  void MoveCamera(engine::Vector3 target, bool isLerp, float duration, bool overrideLerp, bool isIgnoreTimeScale);
  void RotateCamera(engine::Quaternion target, bool isLerp, float duration, bool overrideLerp,
                    bool isIgnoreTimeScale);

 private:
  engine::Routine LerpPosition(engine::Vector3 target, float duration, bool isIgnoreTimeScale);
  engine::Routine LerpRotation(engine::Quaternion target, float duration, bool isIgnoreTimeScale);
  float FrameTime(bool isIgnoreTimeScale) const;
  const engine::Camera* Cam() const;
};

}  // namespace ZIDIV
