#pragma once
#include "platform/core/Component.h"
#include "platform/packages/pool/PoolListener.h"

namespace engine {
class Rigidbody;
}

namespace Project_::Scripts_ {

// A money bill thrown by a dead zombie: leaps, shrinks away after a second and
// pays 10 when it has vanished.
class Bill : public engine::Behaviour, public engine::PoolListener {
 public:
  float force = 0.f;

  void Awake() override;
  void OnSpawn() override;
  void OnDespawn() override {}

 private:
  engine::Rigidbody* _rigidbody = nullptr;
};

}  // namespace Project_::Scripts_
