#include "combat/weapon/Weapon.h"

#include "combat/player/PlayerOptions.h"
#include "combat/weapon/Bullet.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/core/Log.h"
#include "platform/events/EventTrace.h"
#include "platform/packages/pool/GameObjectPool.h"
#include "platform/packages/tween/Tweens.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFades.h"

void Weapon::Awake() {
  _currentHealth = health;
  _timeBetweenShots = 1.f / fireRate;
  const engine::Screen& screen = world().screen();
  reticle->transform().SetPosition(
      {static_cast<float>(screen.width() / 2), static_cast<float>(screen.height() / 2), 0.f});
}

void Weapon::Start() {
  // The flashes hang under the muzzle: room for them all before the first shot.
  if (muzzleFlashPoolRef && bulletSpawnPoint)
    if (engine::GameObjectPool* pool = muzzleFlashPoolRef->leanGameobjectPool.get()) pool->ReserveRoomUnder(*bulletSpawnPoint);
}

// The designer's sensitivity is in units of the reticle's canvas, which is
// laid out for a reference screen: a drag over the same share of a larger
// or denser screen then turns the gun as far as on the reference phone.
float Weapon::CanvasScale() {
  engine::Canvas* canvas = engine::Canvas::Of(reticle->transform());
  return canvas ? canvas->rootCanvas().scaleFactor() : 1.f;
}

void Weapon::Arm(float upgradedFireRate, int upgradedHealth) {
  fireRate = upgradedFireRate;
  health = upgradedHealth;
  _currentHealth = health;
  _timeBetweenShots = 1.f / fireRate;
}

// The argument is not read: the current pointer position always is.
engine::Vector2 Weapon::mousePosToScreenRation(engine::Vector2) {
  const engine::Vector2 p = world().input().pointerPosition();
  const engine::Screen& screen = world().screen();
  return {p.x / static_cast<float>(screen.width()), p.y / static_cast<float>(screen.height())};
}

void Weapon::Update() {
  if (!_active) return;
  engine::Input& input = world().input();
  _ray = engine::Camera::main(world())->ScreenPointToRay(reticle->transform().position());
  transform().LookAt(_ray.origin + _ray.direction * 100.f);
  if (input.pointerDown()) {
    _previousMousePos = mousePosToScreenRation(input.pointerPosition());
    _sensitivityFactor = world().service<PlayerOptions>().aimSensitivity();
  }
  if (!input.pointerHeld()) return;
  _dragAmount = mousePosToScreenRation(input.pointerPosition()) - _previousMousePos;
  const float drag = sensitivity * _sensitivityFactor * CanvasScale();
  reticle->transform().Translate({drag * _dragAmount.x, drag * _dragAmount.y, 0.f});
  _previousMousePos = mousePosToScreenRation(input.pointerPosition());
  _timeCpt += world().time().deltaTime();
  if (_timeCpt >= _timeBetweenShots) Shoot();
}

void Weapon::Shoot() {
  muzzleFlashPoolRef->leanGameobjectPool->Spawn(*bulletSpawnPoint);
  engine::GameObject* spawned = bulletPoolRef->leanGameobjectPool->Spawn(
      bulletSpawnPoint->position(), engine::Quaternion::identity(), nullptr);
  Bullet* bullet = spawned->GetComponent<Bullet>();
  bullet->transform().SetLocalScale(engine::Vector3::one() * bulletSize);
  const bool hit = world().service<engine::PhysicsWorld>().Raycast(_ray, _raycastHit, 100.f, layerMask);
  bullet->transform().LookAt(hit ? _raycastHit.point : _ray.origin + _ray.direction * 100.f);
  bullet->Shoot();
  engine::Trace(world(), "shot", {{"hit", hit}});
  _timeCpt = 0.f;
  KickBack();
}

void Weapon::KickBack() { engine::Tweens::PunchRotation(*model, {0.f, 0.f, -10.f}, 0.1f, 1, 0.f); }

void Weapon::TakeDamage() {
  _currentHealth -= 1;
  _takeDamageTween.Complete();
  // A hit image nobody filled in costs the flash, never the hit itself.
  if (engine::Image* hitImage = hitImageRef->image.get()) {
    engine::Tweens::Fade(*hitImage, 0.2f, 0.1f).SetEase(engine::Ease::Linear);
    _takeDamageTween = engine::Tweens::Fade(*hitImage, 0.f, 0.1f).SetEase(engine::Ease::Linear).SetDelay(0.1f);
  } else if (!_warnedNoHitImage) {
    _warnedNoHitImage = true;
    engine::Log::Error("Weapon on '" + name() + "': the hit image reference holds no image");
  }
  engine::Trace(world(), "weapon_hit", {{"health", _currentHealth}});
  if (_currentHealth <= 0) {
    engine::Trace(world(), "player_death");
    onPlayerDeath.Invoke();
  }
}
