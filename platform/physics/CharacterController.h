#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// An upright capsule moved only by Move and SimpleMove: it stops at solid
// colliders and slides along them, and it meets triggers. It is never a
// trigger and never part of a Rigidbody. Disabled, it neither moves nor
// meets anything.
class CharacterController : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }  // end to end, at least twice the radius
  void SetHeight(float height);
  float slopeLimit() const { return slopeLimit_; }  // degrees: steeper surfaces are walls
  void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
  // Stored for designers; the controller climbs no steps of its own.
  float stepOffset() const { return stepOffset_; }
  void SetStepOffset(float offset) { stepOffset_ = offset; }
  // The gap kept between the capsule and what it touches.
  float skinWidth() const { return skinWidth_; }
  void SetSkinWidth(float width) { skinWidth_ = width > 0.0001f ? width : 0.0001f; }

  // Moves by the motion in world units, stopping at and sliding along
  // solid colliders. Returns true when it hit anything.
  bool Move(Vector3 motion);
  // Moves at the speed (units per second) over this frame's delta time,
  // ignoring its vertical part, and falls under the world's gravity.
  // Returns isGrounded.
  bool SimpleMove(Vector3 speed);
  // Touched ground (a surface within the slope limit) in the last move.
  bool isGrounded() const { return grounded_; }
  // The movement of the last move, per second.
  Vector3 velocity() const { return velocity_; }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
  ShapeKey Key(Vector3 scale) const override;
  float InnerRadius(Vector3 scale) const override;
  bool isController() const override { return true; }

 private:
  float radius_ = 0.5f;
  float height_ = 2.f;
  float slopeLimit_ = 45.f;
  float stepOffset_ = 0.3f;
  float skinWidth_ = 0.01f;
  bool grounded_ = false;
  float fallSpeed_ = 0.f;
  Vector3 velocity_;
};

}  // namespace engine
