#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A capsule along one of the object's axes (0 x, 1 y, 2 z). The height is
// end to end, caps included; it is never less than twice the radius.
class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
  ShapeKey Key(Vector3 scale) const override;
  float InnerRadius(Vector3 scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

}  // namespace engine
