#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A box of the given size (before scaling) around its centre.
class BoxCollider : public Collider {
 public:
  Vector3 size() const { return size_; }
  void SetSize(Vector3 size);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
  ShapeKey Key(Vector3 scale) const override;
  bool RemakeShape(btCollisionShape& shape, Vector3 scale) const override;
  float InnerRadius(Vector3 scale) const override;

 private:
  Vector3 size_{1, 1, 1};
};

}  // namespace engine
