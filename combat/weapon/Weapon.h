#pragma once
#include <memory>

#include "combat/refs/ImageRef.h"
#include "combat/refs/LeanGameobjectPoolRef.h"
#include "platform/core/Component.h"
#include "platform/events/BoundEvent.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/packages/tween/Tween.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/LayerMask.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

// The player's mounted gun and the player's life: the reticle follows a
// dragged finger, the gun fires along the camera ray while the finger is down.
class Weapon : public engine::Behaviour {
 public:
  std::shared_ptr<LeanGameobjectPoolRef> bulletPoolRef;
  std::shared_ptr<LeanGameobjectPoolRef> muzzleFlashPoolRef;
  engine::Transform* bulletSpawnPoint = nullptr;
  float bulletSize = 0.f;
  float fireRate = 0.f;
  float sensitivity = 0.f;  // reticle canvas units per screen ratio dragged
  engine::Image* reticle = nullptr;
  engine::LayerMask layerMask;
  engine::Transform* model = nullptr;
  int health = 0;
  engine::BoundEvent<> onPlayerDeath;
  std::shared_ptr<DefaultNamespace::ImageRef> hitImageRef;

  int currentHealth() const { return _currentHealth; }
  bool active() const { return _active; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void TakeDamage();
  void KickBack();
  void OnInGameEnter() { _active = true; }
  // The cadence and health play starts with, upgrades counted; call before play.
  void Arm(float upgradedFireRate, int upgradedHealth);
  void OnInGameExit() { _active = false; }

 private:
  void Shoot();
  engine::Vector2 mousePosToScreenRation(engine::Vector2 pointerPosition);
  float CanvasScale();

  int _currentHealth = 0;
  engine::Vector2 _previousMousePos;
  engine::Vector2 _dragAmount;
  float _sensitivityFactor = 1.f;  // the player's own, read as each press begins
  float _timeBetweenShots = 0.f;
  float _timeCpt = 0.f;
  bool _active = false;
  engine::Ray _ray;
  engine::Tween _takeDamageTween;
  engine::RaycastHit _raycastHit;
  bool _warnedNoHitImage = false;
};
