/*
 * Puts a component face on a Bullet rigid body. Settings live in plain fields and the Apply
 * methods push them to Bullet, so those set early are there when Body() makes the body at first
 * need. While physics_ is set the object is in a physics world: that world is told of some
 * changes, and placements are read from the body rather than the Transform. A kinematic body's
 * velocity is derived late, so reads of it go through SettleVelocity() first.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <new>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BodyPool.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

Rigidbody::Rigidbody() : emptyShape_(std::make_unique<btEmptyShape>()) {}

btRigidBody& Rigidbody::Body() {
  if (body_) return *body_;
  std::shared_ptr<BodyPool> pool = world().service<PhysicsWorld>().bodyPool_;
  btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, emptyShape_.get(), btVector3(0.1f, 0.1f, 0.1f));
  // Friction and bounce as a game engine's default material has them.
  info.m_friction = 0.6f;
  info.m_rollingFriction = 0.f;
  info.m_restitution = 0.f;
  void* room = pool->Allocate();
  // The deleter keeps a share in the pool, so the pool outlives this body whichever of world and
  // component goes first.
  body_ = std::unique_ptr<btRigidBody, BodyRelease>(new (room) btRigidBody(info), BodyRelease{std::move(pool)});
  body_->setUserPointer(this);
  // body_ has to be set by now: both calls come back into Body() and must find it made.
  ApplyDamping(0.02f);
  ApplyMassProperties();  // what was set before the body was made
  return *body_;
}

// The body was built by placement new in pool memory, so its destructor is run by hand before the
// room goes back.
void Rigidbody::BodyRelease::operator()(btRigidBody* body) const noexcept {
  body->~btRigidBody();
  pool->Free(body);
}

Rigidbody::~Rigidbody() {
  if (physics_) physics_->RemoveRigidbody(*this);
}

void Rigidbody::OnEnable() { world().service<PhysicsWorld>().AddRigidbody(*this); }

void Rigidbody::OnDisable() {
  if (physics_) physics_->RemoveRigidbody(*this);
}

void Rigidbody::SetMass(float mass) {
  // Bullet reads a mass of zero as a static body, hence the floor. NaN fails the comparison and
  // also ends at 1e-7.
  mass_ = mass > 1e-7f ? mass : 1e-7f;
  ApplyMassProperties();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (physics_)
    physics_->KinematicChanged(*this);
  else
    ApplyMassProperties();
}

void Rigidbody::SetUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  if (physics_) physics_->BodyPropertiesChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = drag > 0.f ? drag : 0.f;
  if (physics_) physics_->BodyPropertiesChanged(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = drag > 0.f ? drag : 0.f;
  if (physics_) physics_->BodyPropertiesChanged(*this);
}

void Rigidbody::SetConstraints(unsigned constraints) {
  constraints_ = constraints & kFreezeAll;
  ApplyConstraints();
}

void Rigidbody::ApplyMassProperties() {
  btRigidBody& body = Body();
  // mass_ keeps its value while Bullet is given zero, so leaving kinematic mode restores it.
  if (isKinematic_) {
    body.setMassProps(0.f, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0.1f * mass_, 0.1f * mass_, 0.1f * mass_);  // a half-unit ball's, for a body with no shape
    btCollisionShape* shape = body.getCollisionShape();
    // The empty shape has no extent to derive inertia from, so the ball's values stand: 0.2 about
    // each axis for mass 2.
    if (shape && shape != emptyShape_.get()) shape->calculateLocalInertia(mass_, inertia);
    body.setMassProps(mass_, inertia);
  }
  body.updateInertiaTensor();
  ApplyConstraints();
}

void Rigidbody::ApplyConstraints() {
  // A kinematic velocity still due would be derived later and overwrite the frozen components
  // cleared below.
  SettleVelocity();
  const unsigned c = constraints_;
  btRigidBody& body = Body();
  body.setLinearFactor(btVector3(c & kFreezePositionX ? 0.f : 1.f, c & kFreezePositionY ? 0.f : 1.f,
                                   c & kFreezePositionZ ? 0.f : 1.f));
  body.setAngularFactor(btVector3(c & kFreezeRotationX ? 0.f : 1.f, c & kFreezeRotationY ? 0.f : 1.f,
                                   c & kFreezeRotationZ ? 0.f : 1.f));
  // The factors scale what forces and impulses add; motion already under way on a frozen axis has
  // to be removed here.
  body.setLinearVelocity(ToBt(FreezeLinear(FromBt(body.getLinearVelocity()))));
  body.setAngularVelocity(ToBt(FreezeAngular(FromBt(body.getAngularVelocity()))));
}

void Rigidbody::ApplyDamping(float dt) {
  // Bullet scales velocity by (1 - d)^dt a step; drag asks for 1 / (1 + drag * dt).
  auto bulletDamping = [dt](float drag) {
    if (drag <= 0.f || dt <= 0.f) return 0.f;
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. Drag 1 at dt 0.02 gives 1 - 1.02^-50, about
    // 0.63, and a step then keeps 1 / 1.02 of the velocity.
    return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
  };
  Body().setDamping(bulletDamping(drag_), bulletDamping(angularDrag_));
}

Vector3 Rigidbody::FreezeLinear(Vector3 v) const {
  const unsigned c = constraints_;
  return {c & kFreezePositionX ? 0.f : v.x, c & kFreezePositionY ? 0.f : v.y, c & kFreezePositionZ ? 0.f : v.z};
}

Vector3 Rigidbody::FreezeAngular(Vector3 v) const {
  const unsigned c = constraints_;
  return {c & kFreezeRotationX ? 0.f : v.x, c & kFreezeRotationY ? 0.f : v.y, c & kFreezeRotationZ ? 0.f : v.z};
}

void Rigidbody::SettleVelocity() const {
  if (!velocityDue_) return;
  // saveKinematicState also moves the interpolation placement up to the current one, so a second
  // run would find no motion; the flag lets it run once. A due velocity must imply that body_ and
  // physics_ are set.
  velocityDue_ = false;
  // Bullet's own derivation, as its step would have made it.
  body_->saveKinematicState(physics_->kinematicStep_);
}

// Before its body is made a Rigidbody has not moved.
Vector3 Rigidbody::velocity() const {
  SettleVelocity();
  return body_ ? FromBt(body_->getLinearVelocity()) : Vector3::zero();
}

void Rigidbody::SetVelocity(Vector3 velocity) {
  if (isKinematic_) return;
  Body().setLinearVelocity(ToBt(FreezeLinear(velocity)));
  Body().activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  SettleVelocity();
  return body_ ? FromBt(body_->getAngularVelocity()) : Vector3::zero();
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
  if (isKinematic_) return;
  Body().setAngularVelocity(ToBt(FreezeAngular(velocity)));
  Body().activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force: Body().applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: Body().applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange:
      // Setting a velocity bypasses Bullet's linear factor, so frozen axes are masked by hand.
      Body().setLinearVelocity(Body().getLinearVelocity() + ToBt(FreezeLinear(force)));
      break;
  }
  Body().activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force: Body().applyTorque(ToBt(torque)); break;
    case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
    case ForceMode::Impulse: Body().applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VelocityChange:
      Body().setAngularVelocity(Body().getAngularVelocity() + ToBt(FreezeAngular(torque)));
      break;
  }
  Body().activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  if (isKinematic_) return;
  const btVector3 arm = ToBt(position) - Body().getCenterOfMassPosition();
  // The mass-free modes scale by the mass, so the linear part ignores it as asked.
  switch (mode) {
    case ForceMode::Force: Body().applyForce(ToBt(force), arm); break;
    // With mass 2 an acceleration of 3 goes in as force 6, which Bullet divides back to 3.
    case ForceMode::Acceleration: Body().applyForce(ToBt(force * mass_), arm); break;
    case ForceMode::Impulse: Body().applyImpulse(ToBt(force), arm); break;
    case ForceMode::VelocityChange: Body().applyImpulse(ToBt(force * mass_), arm); break;
  }
  Body().activate(true);
}

Vector3 Rigidbody::position() const {
  if (!physics_) return transform().position();
  const btTransform& t = body_->getWorldTransform();
  // offset_ is in the object's frame, so it is turned into world axes first: an unrotated body at
  // (0, 5, 0) with offset (0, 1, 0) puts the object at (0, 4, 0).
  return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * offset_;
}

Quaternion Rigidbody::rotation() const {
  if (!physics_) return transform().rotation();
  return FromBt(body_->getWorldTransform().getRotation());
}

void Rigidbody::SetPosition(Vector3 position) {
  transform().SetPosition(position);
  WakeUp();
}

void Rigidbody::SetRotation(Quaternion rotation) {
  transform().SetRotation(rotation);
  WakeUp();
}

bool Rigidbody::IsSleeping() const { return !isKinematic_ && body_ && !body_->isActive(); }

void Rigidbody::WakeUp() {
  if (!isKinematic_) Body().activate(true);
}

}  // namespace engine
