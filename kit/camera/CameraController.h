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
  engine::Ref<engine::Camera> cam;  ///<  the camera conversions use; when unset, the first camera on the rig or below it at creation
  engine::Vector3 startPosition;  ///<  the rig's world position at creation: where ResetCamera puts it back
  /// The timed move (turn) started last. Kept after it has finished, so a
  /// later timed request without override is ignored; only an override clears it.
  std::optional<engine::RoutineHandle> positionLerp;
  std::optional<engine::RoutineHandle> rotationLerp;  ///<  the timed turn started last, kept the same way

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Screen fractions (0 to 1) to the camera's pixels.
  engine::Vector2 RatioToPixelPosition(engine::Vector2 ratioBasedPosition) const;
  /// The camera's pixels to screen fractions.
  engine::Vector2 PixelToRatioPosition(engine::Vector2 pixelBasedPosition) const;

  /// Puts the rig back at startPosition at once; its rotation and timed moves are left alone.
  void ResetCamera();
  /// Moves the rig to `target`: at once without `isLerp` (a running timed move goes on towards its own
  /// target); else over `duration` seconds (real ones with `isIgnoreTimeScale`), each frame covering the
  /// share of the remaining way that the elapsed share of the duration gives, so it slows near the end and
  /// arrives on time. A timed request while positionLerp holds a move is ignored unless `overrideLerp`, which
  /// stops that move first.
  void MoveCamera(engine::Vector3 target, bool isLerp, float duration, bool overrideLerp, bool isIgnoreTimeScale);
  /// Turns the rig to `target` as MoveCamera moves it, with rotationLerp.
  void RotateCamera(engine::Quaternion target, bool isLerp, float duration, bool overrideLerp,
                    bool isIgnoreTimeScale);

 private:
  engine::Routine LerpPosition(engine::Vector3 target, float duration, bool isIgnoreTimeScale);
  engine::Routine LerpRotation(engine::Quaternion target, float duration, bool isIgnoreTimeScale);
  float FrameTime(bool isIgnoreTimeScale) const;
  const engine::Camera* Cam() const;
};

}  // namespace ZIDIV
