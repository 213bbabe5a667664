/*
 * Drives a zombie from its distance to the player and the loss of its parts. Awake subscribes to
 * each part's death, and OnBodyPartDeath turns those losses into animator flags, slower agent
 * speeds or Die. Update only raises the "Attack" flag; the damage is dealt when Attack is called,
 * which EnemiAE does on the animation's message.
 */
#include "combat/zombies/Enemy.h"

#include "combat/weapon/Weapon.h"
#include "combat/zombies/BodyPart.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/events/EventTrace.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/pool/GameObjectPool.h"
#include "platform/packages/tween/Tweens.h"

void Enemy::Awake() {
  _animator = GetComponentInChildren<engine::Animator>();
  _bodyParts = gameObject().GetComponentsInChildren<BodyPart>();
  _navMeshAgent = GetComponent<engine::NavMeshAgent>();
  _animator->SetSpeed(0.f);
  for (BodyPart* part : _bodyParts) part->SetTraceName(name());
  for (BodyPart* part : _bodyParts)
    part->onBodyPartDeath.Subscribe([this](BodyPart* p) { OnBodyPartDeath(p); }, this);
}

void Enemy::Start() { _navMeshAgent->SetSpeed(baseSpeed); }

void Enemy::Update() {
  if (!_active) return;
  const float d = engine::Vector3::Distance(transform().position(), playerTransformRef->transform->position());
  // The 0.1 is slack for an agent that halts slightly short: with a stopping distance of 2, the
  // attack begins at 2.1. One arm is enough to attack.
  if (d <= _navMeshAgent->stoppingDistance() + 0.1f && nbArmsDestroyed <= 1) _animator->SetBool("Attack", true);
}

void Enemy::OnWaveStarted() {
  _active = true;
  // Awake froze the animator at speed 0; it now runs at 0.9 to 1.1, so a crowd does not move in
  // step.
  _animator->SetSpeed(1.f + world().random().Range(-0.1f, 0.1f));
  // _dead is not cleared here: a zombie that died stays dead when its wave is started again.
  // A dead zombie's agent is off: it has nowhere to go (the engine would refuse and log).
  if (_navMeshAgent->isActiveAndEnabled()) _navMeshAgent->SetDestination(playerTransformRef->transform->position());
}

void Enemy::OnBodyPartDeath(BodyPart* part) {
  const BodyPartType type = part->bodyPartType;
  if (type == BodyPartType::Head) Die();
  if (type == BodyPartType::UpperLeg) {
    ++_nbMissingLegs;
    // Losing the chest raises the same flag, so whichever comes first sets the crawl and the other
    // changes nothing.
    if (_nbMissingLegs == 2 && !_animator->GetBool("NoLegs")) {
      _animator->SetBool("NoLegs", true);
      _navMeshAgent->SetSpeed(crawlingSpeed);
    }
  }
  if (type == BodyPartType::Foot) {
    ++_nbMissingFeet;
    if (_nbMissingFeet == 2 && !_animator->GetBool("NoFeet")) {
      _animator->SetBool("NoFeet", true);
      _navMeshAgent->SetSpeed(limpingSpeed);
    }
  }
  if (type == BodyPartType::Chest && !_animator->GetBool("NoLegs")) {
    _animator->SetBool("NoLegs", true);
    _navMeshAgent->SetSpeed(crawlingSpeed);
  }
  if (type == BodyPartType::Arm) {
    ++nbArmsDestroyed;
    if (nbArmsDestroyed >= 2) _animator->SetBool("Attack", false);
  }
}

// Switching the agent off is also what makes OnWaveStarted skip the destination for a dead zombie.
// Listeners of onDeath run last, when Dead() is already true and the money has been spawned.
void Enemy::Die() {
  _dead = true;
  _animator->SetEnabled(false);
  _navMeshAgent->SetEnabled(false);
  engine::Trace(world(), "zombie_died", {{"zombie", name()}});
  for (int i = 0; i < 5; ++i) moneyPoolRef->leanGameobjectPool->Spawn(transform().position());
  onDeath.Invoke();
}

void Enemy::Attack() {
  if (!_active) return;
  playerTransformRef->transform->gameObject().GetComponent<Weapon>()->TakeDamage();
}

void Enemy::OnInGameExit() {
  _active = false;
  _animator->SetBool("Attack", false);
  engine::Tweens::Scale(transform(), 0.f, 0.5f).SetEase(engine::Ease::InExpo);
}
