#pragma once
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class World;

// A camera looking along its object's forward axis and drawing to the whole
// screen. Screen points are pixels with the origin at the bottom left;
// viewport points run from 0 to 1 across the screen. In both, z is the depth
// in world units ahead of the camera.
class Camera : public Component {
 public:
  // The first enabled camera, on an active object, tagged "MainCamera".
  static Camera* main(World& world);

  float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void SetFieldOfView(float degrees);
  float nearClipPlane() const { return nearClipPlane_; }
  void SetNearClipPlane(float distance);
  float farClipPlane() const { return farClipPlane_; }
  void SetFarClipPlane(float distance);
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  float orthographicSize() const { return orthographicSize_; }  // half the view's height, world units
  void SetOrthographicSize(float halfHeight);
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color color) { backgroundColor_ = color; }
  float depth() const { return depth_; }  // cameras draw lowest depth first
  void SetDepth(float depth) { depth_ = depth; }

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  // Rays start on the near plane and are normalised.
  Ray ScreenPointToRay(Vector3 screenPoint) const;
  Ray ScreenPointToRay(Vector2 screenPoint) const { return ScreenPointToRay(Vector3::FromVector2(screenPoint)); }
  Ray ViewportPointToRay(Vector3 viewportPoint) const;
  Ray ViewportPointToRay(Vector2 viewportPoint) const { return ViewportPointToRay(Vector3::FromVector2(viewportPoint)); }

  Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
  // The same from the camera's world pose the caller holds (Transform::GetWorldPose),
  // for one converting many points a frame.
  Vector3 ScreenToWorldPoint(Vector3 screenPoint, Vector3 cameraPosition, Quaternion cameraRotation) const;
  Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
  Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
  Vector3 WorldToViewportPoint(Vector3 worldPoint) const;
  Vector3 ViewportToScreenPoint(Vector3 viewportPoint) const;
  Vector3 ScreenToViewportPoint(Vector3 screenPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // The view-space point (x right, y up, z ahead) a viewport point names.
  Vector3 ViewportToView(Vector3 viewportPoint) const;

  float fieldOfView_ = 60;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000;
  bool orthographic_ = false;
  float orthographicSize_ = 5;
  Color backgroundColor_{0.19f, 0.30f, 0.47f, 1};
  float depth_ = 0;
  friend class RenderSystem;
  int renderSlot_ = -1;  // its place in the render system's list
};

}  // namespace engine
