#pragma once
#include <memory>
#include <vector>

#include "combat/refs/LeanGameobjectPoolRef.h"
#include "combat/refs/TransformRef.h"
#include "platform/core/Component.h"
#include "platform/events/Callback.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

class BodyPart;

// A zombie: walks to the weapon, limps, crawls or stops attacking as it loses
// parts, and dies with its head.
class Enemy final : public engine::Behaviour {
 private:
  // What a frame reads of a zombie, first, so that it shares the line of the
  // loop's own flags: a crowd's frame is a walk over memory.
  engine::NavMeshAgent* _navMeshAgent = nullptr;
  bool _dead = false;
  bool _active = true;

 public:
  int nbArmsDestroyed = 0;
  std::shared_ptr<Project_::ScriptableObjects_::TransformRef> playerTransformRef;
  static constexpr bool kHooksReadPlace = true;  // its distance to the gun, every frame

  engine::Callback<> onDeath;
  std::shared_ptr<LeanGameobjectPoolRef> moneyPoolRef;
  float baseSpeed = 0.f;
  float limpingSpeed = 0.f;
  float crawlingSpeed = 0.f;

  bool Dead() const { return _dead; }
  int nbMissingFeet() const { return _nbMissingFeet; }
  int nbMissingLegs() const { return _nbMissingLegs; }

  void Awake() override;
  void Start() override;
  void Update() override;

  void Attack();
  void OnWaveStarted();
  void OnInGameExit();

 private:
  void OnBodyPartDeath(BodyPart* part);
  void Die();

  std::vector<BodyPart*> _bodyParts;
  engine::Animator* _animator = nullptr;
  int _nbMissingFeet = 0;
  int _nbMissingLegs = 0;
};
