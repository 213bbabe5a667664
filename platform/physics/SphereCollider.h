#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A sphere; the largest axis of the scale scales its radius.
class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
  ShapeKey Key(Vector3 scale) const override;
  bool RemakeShape(btCollisionShape& shape, Vector3 scale) const override;
  float InnerRadius(Vector3 scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
