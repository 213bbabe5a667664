/*
 * Shoot sends the bullet along its own forward axis, so the caller must aim the transform first. A
 * collision spawns the hit effect and deactivates the bullet, whether or not it met a body part.
 */
#include "combat/weapon/Bullet.h"

#include "combat/zombies/BodyPart.h"
#include "platform/core/GameObject.h"
#include "platform/packages/pool/GameObjectPool.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrailRenderer.h"

void Bullet::Awake() {
  _rigidbody = GetComponent<engine::Rigidbody>();
  _trailRenderer = GetComponent<engine::TrailRenderer>();
}

void Bullet::Shoot() { _rigidbody->SetVelocity(transform().forward() * speed); }

void Bullet::OnCollisionEnter(const engine::Collision& collision) {
  if (BodyPart* part = collision.gameObject->GetComponent<BodyPart>()) part->TakeDamage(1);
  bulletHitFxPoolRef->leanGameobjectPool->Spawn(transform().position());
  gameObject().SetActive(false);
}

// Without this, a reused bullet could show trail points left from its previous flight.
void Bullet::OnSpawn() { _trailRenderer->Clear(); }
