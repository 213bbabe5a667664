/*
 * Converts between screen fractions and camera pixels, and moves or turns the rig either at once
 * or through a routine that advances one step per frame. The position and rotation routines run
 * independently, each with its own handle, so a move and a turn can overlap. The handle decides
 * whether a new timed request is refused, replaces the old routine or simply starts.
 */
#include "kit/camera/CameraController.h"

#include "kit/camera/CameraManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"

namespace ZIDIV {

void CameraController::Awake() {
  if (!cam) cam = GetComponentInChildren<engine::Camera>();
  startPosition = transform().position();
}

// The routines are the controller's: they end with it, also when only it is switched off.
void CameraController::OnDisable() { StopAllRoutines(); }

// CameraManager holds a plain static pointer, which would dangle if it still named this controller
// after its destruction.
void CameraController::OnDestroy() { CameraManager::Forget(*this); }

const engine::Camera* CameraController::Cam() const {
  const engine::Camera* camera = cam.get();
  if (!camera) engine::Log::Error("CameraController on '" + name() + "' has no camera");
  return camera;
}

engine::Vector2 CameraController::RatioToPixelPosition(engine::Vector2 ratioBasedPosition) const {
  const engine::Camera* camera = Cam();
  // Cam has already logged the missing camera; the caller gets a zero vector. With a camera 1080
  // pixels wide, x = 0.5 gives 540.
  if (!camera) return {};
  return {ratioBasedPosition.x * static_cast<float>(camera->pixelWidth()),
          ratioBasedPosition.y * static_cast<float>(camera->pixelHeight())};
}

engine::Vector2 CameraController::PixelToRatioPosition(engine::Vector2 pixelBasedPosition) const {
  const engine::Camera* camera = Cam();
  if (!camera) return {};
  return {pixelBasedPosition.x / static_cast<float>(camera->pixelWidth()),
          pixelBasedPosition.y / static_cast<float>(camera->pixelHeight())};
}

void CameraController::ResetCamera() { transform().SetPosition(startPosition); }

void CameraController::MoveCamera(engine::Vector3 target, bool isLerp, float duration, bool overrideLerp,
                                  bool isIgnoreTimeScale) {
  if (!isLerp) {
    transform().SetPosition(target);
    return;
  }
  if (positionLerp) {
    if (!overrideLerp) return;
    // The handle may belong to a move that has already ended, since nothing clears it at the end
    // of the routine.
    StopRoutine(*positionLerp);
    positionLerp.reset();
  }
  positionLerp = StartRoutine(LerpPosition(target, duration, isIgnoreTimeScale));
}

void CameraController::RotateCamera(engine::Quaternion target, bool isLerp, float duration, bool overrideLerp,
                                    bool isIgnoreTimeScale) {
  if (!isLerp) {
    transform().SetRotation(target);
    return;
  }
  if (rotationLerp) {
    if (!overrideLerp) return;
    StopRoutine(*rotationLerp);
    rotationLerp.reset();
  }
  rotationLerp = StartRoutine(LerpRotation(target, duration, isIgnoreTimeScale));
}

// Read again on every step, so a change of time scale during a move affects the rest of it unless
// the scale is ignored.
float CameraController::FrameTime(bool isIgnoreTimeScale) const {
  const engine::Time& time = world().time();
  return isIgnoreTimeScale ? time.unscaledDeltaTime() : time.deltaTime();
}

// Each step starts from where the rig is now, so the rig covers a growing
// share of what remains and eases in on the target.
engine::Routine CameraController::LerpPosition(engine::Vector3 target, float duration, bool isIgnoreTimeScale) {
  float elapsed = 0;
  // A duration of zero or less skips the loop, which also keeps the division below away from a
  // zero divisor.
  while (duration > 0 && elapsed < duration) {
    elapsed += FrameTime(isIgnoreTimeScale);
    const float t = engine::Mathf::Clamp01(elapsed / duration);
    const engine::Vector3 current = transform().position();
    // Going from 0 to 100 in 1 second with frames of 0.25, t is 0.25, 0.5, 0.75 and 1, and the rig
    // stands at 25, 62.5, 90.625 and 100.
    transform().SetPosition(current + (target - current) * t);
    co_await engine::NextFrame{};
  }
  // Sets the exact target, free of rounding from the steps, and is the whole move when the loop
  // was skipped.
  transform().SetPosition(target);
}

engine::Routine CameraController::LerpRotation(engine::Quaternion target, float duration, bool isIgnoreTimeScale) {
  float elapsed = 0;
  while (duration > 0 && elapsed < duration) {
    elapsed += FrameTime(isIgnoreTimeScale);
    const float t = engine::Mathf::Clamp01(elapsed / duration);
    transform().SetRotation(engine::Quaternion::Nlerp(transform().rotation(), target, t));
    co_await engine::NextFrame{};
  }
  transform().SetRotation(target);
}

}  // namespace ZIDIV
