/*
 * Turns a camera's pose and lens settings into matrices, and converts points between screen
 * pixels, the 0 to 1 viewport and the world. Screen points pass through viewport form on the way
 * in and out, and one view-space step holds the difference between the two projections for points
 * going into the world. Results are worked out afresh on each call from the transform, the fields
 * and the screen size. Enabling and disabling move the camera in and out of the render system's
 * list, which the search for the main camera walks.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderSystem.h"

namespace engine {

Camera* Camera::main(World& world) {
  auto* system = world.findService<RenderSystem>();
  if (!system) return nullptr;
  for (Camera* camera : system->cameras()) {
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
  }
  return nullptr;
}

// Half this angle goes into a tangent, which runs off towards infinity at 180 degrees and flattens
// the view to nothing at 0.
void Camera::SetFieldOfView(float degrees) { fieldOfView_ = Mathf::Clamp(degrees, 1e-2f, 179.f); }

// The comparison is false for NaN, so that too becomes 1e-4. ViewportPointToRay() needs a near
// plane above zero to get a direction.
void Camera::SetNearClipPlane(float distance) { nearClipPlane_ = distance > 1e-4f ? distance : 1e-4f; }

void Camera::SetFarClipPlane(float distance) { farClipPlane_ = distance; }

void Camera::SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight > 1e-4f ? halfHeight : 1e-4f; }

int Camera::pixelWidth() const { return world().screen().width(); }
int Camera::pixelHeight() const { return world().screen().height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  return Matrix4x4::ViewFromCamera(transform().position(), transform().rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
  // Planes set in either order may cross for a moment; a crossed pair would
  // give a degenerate matrix, so the far plane stays just beyond the near one.
  const float farPlane = std::max(farClipPlane_, nearClipPlane_ * 1.001f + 1e-3f);
  if (orthographic_) {
    const float halfWidth = orthographicSize_ * aspect();
    return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize_, orthographicSize_, nearClipPlane_, farPlane);
  }
  return Matrix4x4::Perspective(fieldOfView_, aspect(), nearClipPlane_, farPlane);
}

// In perspective the view widens with depth: at 60 degrees and z = 10 the half height is 10 *
// tan(30) = 5.77, so y = 1 gives 5.77 and y = 0.5 gives 0. In orthographic z has no effect on x
// and y.
Vector3 Camera::ViewportToView(Vector3 v) const {
  const float halfHeight =
      orthographic_ ? orthographicSize_ : v.z * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
  const float halfWidth = halfHeight * aspect();
  return {(2 * v.x - 1) * halfWidth, (2 * v.y - 1) * halfHeight, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewportPoint) const {
  return transform().position() + transform().rotation() * ViewportToView(viewportPoint);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint, Vector3 cameraPosition, Quaternion cameraRotation) const {
  return cameraPosition + cameraRotation * ViewportToView(ScreenToViewportPoint(screenPoint));
}

Vector3 Camera::WorldToViewportPoint(Vector3 worldPoint) const {
  const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(worldPoint);
  const Vector3 ndc = projectionMatrix().MultiplyPoint(view);
  // Depth comes from view space, not from the projected z, so the result can go straight back into
  // ViewportToWorldPoint().
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
  return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Ray Camera::ViewportPointToRay(Vector3 viewportPoint) const {
  viewportPoint.z = nearClipPlane_;
  const Vector3 origin = ViewportToWorldPoint(viewportPoint);
  // Orthographic rays are parallel; perspective ones fan out from the camera's position through
  // the near-plane point.
  if (orthographic_) return {origin, transform().forward()};
  return Ray::Make(origin, origin - transform().position());
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const { return ViewportPointToRay(ScreenToViewportPoint(screenPoint)); }

void Camera::OnEnable() { world().service<RenderSystem>().Add(*this); }

void Camera::OnDisable() {
  // The lookup may find no render system, and then there is no list to leave.
  if (auto* system = world().findService<RenderSystem>()) system->Remove(*this);
}

}  // namespace engine
