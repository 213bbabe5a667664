#pragma once
#include <memory>
#include <vector>

#include "combat/refs/vCamRef.h"
#include "platform/core/Component.h"
#include "platform/events/Callback.h"
#include "platform/math/Vector3.h"

class Enemy;

namespace Project_::Scripts_ {

// One wave of a level: starts its zombies, counts their deaths and reports
// its finish; its barycentre follows the living zombies while it runs.
class Wave final : public engine::Behaviour {
 public:
  engine::Callback<> onWaveFinished;
  bool finished = false;
  engine::Transform* camFocusPoint = nullptr;
  std::shared_ptr<vCamRef> inGameCamRef;
  engine::Transform* waveBarycenter = nullptr;
  std::vector<Enemy*> enemies;

  int nbEnemiesDead() const { return _nbEnemiesDead; }
  bool started() const { return _started; }

  void Awake() override;
  void Update() override;
  void StartWave();

 private:
  void OnEnemyDeath();
  void Finish();

  int _nbEnemiesDead = 0;
  bool _started = false;
  engine::Vector3 _meanPos;
  int _nbAliveZombies = 0;
};

}  // namespace Project_::Scripts_
