/*
 * Damage runs from TakeDamage to Explode once health is used up, and on to Detach, which frees the
 * part and then the parts attached to it, so losing one brings down whatever hangs from it. The
 * colour and the number shown both derive from _currentHealth and are refreshed with each hit.
 */
#include "combat/zombies/BodyPart.h"

#include <algorithm>

#include "combat/player/PlayerOptions.h"
#include "flow/money/GeneralFloatFormat.h"
#include "platform/core/GameObject.h"
#include "platform/events/EventTrace.h"
#include "platform/packages/pool/GameObjectPool.h"
#include "platform/packages/tween/Tweens.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/ui/WorldText.h"


void BodyPart::Awake() {
  _rigidbody = GetComponent<engine::Rigidbody>();
  _renderer = GetComponent<engine::Renderer>();
  _collider = GetComponent<engine::Collider>();
  _healthText = GetComponentInChildren<engine::WorldText>();
  if (_traceName.empty()) _traceName = name();
  _currentHealth = maxHealth;
  // Physics does not move the part while it is attached; Detach lifts this.
  _rigidbody->SetIsKinematic(true);
  RefreshColor();
  ShowHealth();
}

void BodyPart::RefreshColor() {
  const auto [full, zero] = world().service<PlayerOptions>().HealthColors(fullLifeColor, zeroLifeColor);
  // The share of health left picks the blend: 1 of 4 gives 0.25, a quarter of the way from the
  // zero colour to the full one. A maxHealth of 0 counts as full, which avoids the division.
  const float t = maxHealth > 0.f ? std::clamp(_currentHealth / maxHealth, 0.f, 1.f) : 1.f;
  _renderer->material().SetColor("_BaseColor", zero + (full - zero) * t);
}

void BodyPart::ShowHealth() { _healthText->SetText(FormatGeneralFloat(_currentHealth)); }

void BodyPart::TakeDamage(float damage) {
  _currentHealth -= damage;
  ShowHealth();
  RefreshColor();
  onDamaged.Invoke(this);
  engine::Trace(world(), "part_damaged",
                {{"zombie", _traceName}, {"part", BodyPartTypeName(bodyPartType)}, {"health", _currentHealth}});
  if (_currentHealth <= 0.f) Explode();
}

void BodyPart::Explode() {
  // Only the part that explodes is hidden here; those it takes along stay visible until they
  // shrink.
  _renderer->SetEnabled(false);
  _collider->SetEnabled(false);
  bodyPartExplosionFXRef->leanGameobjectPool->Spawn(transform().position());
  engine::Trace(world(), "part_exploded", {{"zombie", _traceName}, {"part", BodyPartTypeName(bodyPartType)}});
  Detach();
}

void BodyPart::Detach() {
  if (_detached) return;
  // Set before the loop below, so parts that list each other cannot recurse without end, and each
  // reports its death once.
  _detached = true;
  _rigidbody->SetIsKinematic(false);
  transform().SetParent(nullptr, true);
  _healthText->SetEnabled(false);
  for (BodyPart* attached : _attachedBodyParts) attached->Detach();
  // The shrink waits one second and takes another, so the part is gone two seconds after it came
  // loose.
  engine::Tweens::Scale(transform(), 0.f, 1.f).SetDelay(1.f);
  _attachedBodyParts.clear();
  engine::Trace(world(), "part_detached", {{"zombie", _traceName}, {"part", BodyPartTypeName(bodyPartType)}});
  // Attached parts have already reported by now, so listeners hear of them before the part that
  // held them.
  onBodyPartDeath.Invoke(this);
}
