#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace engine {

class BodyPool;
class Collider;
class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class CollisionDetectionMode { Discrete, Continuous };

// Bits of Rigidbody::constraints(); the axes are world axes.
enum RigidbodyConstraints : unsigned {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A body the physics step moves, made of the solid colliders on its own
// object. A kinematic body follows its Transform each fixed step instead and
// pushes what it meets. Continuous detection sweeps the body's path each step,
// so a fast small body cannot pass through a thin one.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);  // at least 1e-7
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // Velocity lost per second, as 1 / (1 + drag * dt) a step.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  unsigned constraints() const { return constraints_; }
  void SetConstraints(unsigned constraints);
  CollisionDetectionMode collisionDetectionMode() const { return detection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode) { detection_ = mode; }

  Vector3 velocity() const;
  void SetVelocity(Vector3 velocity);
  // Radians per second about each world axis.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 velocity);

  // Force and Impulse divide by the mass (or inertia); Acceleration and
  // VelocityChange do not. Forces and accelerations act during the next
  // step; impulses and velocity changes at once. A kinematic body ignores all.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // At a world point: also turns the body about its centre.
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);

  // The body's placement (its object's), as of the last step or move.
  Vector3 position() const;
  Quaternion rotation() const;
  // Teleports the object; a kinematic body is moved there at the next step.
  void SetPosition(Vector3 position);
  void SetRotation(Quaternion rotation);
  void MovePosition(Vector3 position) { SetPosition(position); }
  void MoveRotation(Quaternion rotation) { SetRotation(rotation); }

  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;

  // Bullet's body, made at the first call that needs it (the world is known
  // by then), in the physics world's pool.
  btRigidBody& Body();
  struct BodyRelease {
    std::shared_ptr<BodyPool> pool;
    void operator()(btRigidBody* body) const noexcept;
  };

  void ApplyMassProperties();
  void ApplyConstraints();
  void ApplyDamping(float fixedDeltaTime);
  Vector3 FreezeLinear(Vector3 v) const;
  Vector3 FreezeAngular(Vector3 v) const;
  // A kinematic body's velocity is its last step's move over the step's
  // time. The step leaves it to be worked out here, when something reads it.
  void SettleVelocity() const;

  float mass_ = 1.f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  unsigned constraints_ = kFreezeNone;
  CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;

  PhysicsWorld* physics_ = nullptr;  // set while in the world
  std::unique_ptr<btRigidBody, BodyRelease> body_;
  std::unique_ptr<btCollisionShape> emptyShape_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btCollisionShape> sweepSphere_;
  std::vector<Collider*> colliders_;  // in the order of the compound's children
  Vector3 offset_;                    // the body's origin in the object's frame (one collider's centre)
  Vector3 builtScale_{1, 1, 1};
  Vector3 syncedPosition_;            // the object placement last written or pushed
  Quaternion syncedRotation_;
  Vector3 velocityBeforeStep_;
  Vector3 pendingAcceleration_;
  Vector3 pendingAngularAcceleration_;
  Vector3 stepStart_;                 // the body's origin before the step
  float innerRadius_ = 0.f;           // for the continuous sweep
  int slot_ = -1;
  int layer_ = 0;
  int meetSlot_ = -1;  // put in the tree without a search: its place among those the next push meets
  int bulletSlot_ = -1;  // its place in Bullet's list of moving bodies
  std::uint32_t physicsId_ = 0;
  // Kinematic and moved by the last step, its velocity not yet worked out:
  // Bullet's placement before the step is still the interpolation one.
  mutable bool velocityDue_ = false;
  // Asleep at rest, its predicted next placement (Bullet's interpolation one) made from where it lies.
  bool restPredicted_ = false;
};

}  // namespace engine
