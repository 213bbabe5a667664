#pragma once
#include <memory>

#include "combat/refs/LeanGameobjectPoolRef.h"
#include "platform/core/Component.h"
#include "platform/packages/pool/PoolListener.h"

namespace engine {
class Rigidbody;
class TrailRenderer;
}  // namespace engine

// A pooled projectile: one point of damage to the body part it first touches.
class Bullet final : public engine::Behaviour, public engine::PoolListener {
 public:
  std::shared_ptr<LeanGameobjectPoolRef> bulletHitFxPoolRef;
  float speed = 0.f;

  void Awake() override;
  void Shoot();
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnSpawn() override;
  void OnDespawn() override {}

 private:
  engine::Rigidbody* _rigidbody = nullptr;
  engine::TrailRenderer* _trailRenderer = nullptr;
};
