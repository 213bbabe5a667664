/*
 * Ties a collider to the physics world: enabling adds it, disabling or destroying it takes it out.
 * A changed setting goes through ShapeChanged, which removes and adds it again, or does nothing
 * while it is out.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

Collider::Collider() = default;

Collider::~Collider() {
  // Normally gone with OnDisable; a collider freed while still in the world must not leave Bullet a dangling object.
  if (physics_) physics_->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger || isController()) return;
  isTrigger_ = trigger;
  // A trigger stands alone even on a body's object, so the switch may move it out of the body's
  // shape or back in.
  ShapeChanged();
}

void Collider::SetCenter(Vector3 center) {
  center_ = center;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (physics_) physics_->ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (body_) return body_;
  if (physics_) return owner_;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->physics_) return rb;
  return nullptr;
}

Bounds Collider::bounds() const {
  btVector3 lo, hi;
  if (object_ && slot_ >= 0) {
    // Read from Bullet's last placement: a Transform moved since then shows only after the next
    // push.
    object_->getCollisionShape()->getAabb(object_->getWorldTransform(), lo, hi);
  } else if (body_ && shape_) {
    // A body's part has no placed object of its own, so its shape is put where the Transform
    // stands now.
    Vector3 p, s;
    Quaternion q;
    WorldPose(transform(), p, q, s);
    shape_->getAabb(Compose(p, q, Vector3::Scale(center_, s)), lo, hi);
  } else {
    const Vector3 p = transform().position();
    return {p, Vector3::zero()};
  }
  return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

void Collider::OnEnable() { world().service<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
  if (physics_) physics_->RemoveCollider(*this);
}

}  // namespace engine
