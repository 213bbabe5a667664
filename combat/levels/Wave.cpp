/*
 * Awake collects the enemies and hooks their deaths, so it has to run before StartWave. Each death
 * leads to OnEnemyDeath and the last one to Finish, while Update works only between the start and
 * the finish.
 */
#include "combat/levels/Wave.h"

#include <algorithm>

#include "combat/levels/CameraManager.h"
#include "combat/zombies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/events/EventTrace.h"
#include "platform/packages/tween/Tweens.h"

namespace Project_::Scripts_ {

void Wave::Awake() {
  enemies = gameObject().GetComponentsInChildren<Enemy>();
  for (Enemy* enemy : enemies) enemy->onDeath.Subscribe([this] { OnEnemyDeath(); }, this);
}

void Wave::StartWave() {
  _started = true;
  engine::Trace(world(), "wave_started", {{"wave", name()}});
  CameraManager::Instance(world())->MoveLookAtPoint(camFocusPoint->position(), 1.f, waveBarycenter);
  for (Enemy* enemy : enemies) enemy->OnWaveStarted();
}

void Wave::Update() {
  if (!_started || finished) return;
  _meanPos = engine::Vector3::zero();
  _nbAliveZombies = 0;
  for (Enemy* enemy : enemies) {
    if (enemy->Dead()) continue;
    ++_nbAliveZombies;
    _meanPos += enemy->transform().position();
  }
  if (_nbAliveZombies == 0) return;  // no mean: the barycentre stays
  _meanPos = _meanPos / static_cast<float>(_nbAliveZombies);
  // The step is a share of the remaining way: a deltaTime of 0.02 gives 0.2, and from 0.1 upward
  // the clamp gives 1, so a long frame lands on the mean instead of passing it.
  const float t = std::clamp(10.f * world().time().deltaTime(), 0.f, 1.f);
  waveBarycenter->SetPosition(engine::Vector3::Slerp(waveBarycenter->position(), _meanPos, t));
}

void Wave::OnEnemyDeath() {
  ++_nbEnemiesDead;
  // The count is held against the full list from Awake, which keeps its dead: with 3 enemies, the
  // third death finishes the wave.
  if (_nbEnemiesDead >= static_cast<int>(enemies.size())) Finish();
}

void Wave::Finish() {
  _started = false;
  finished = true;
  engine::Trace(world(), "wave_finished", {{"wave", name()}});
  // Listeners hear of the end half a second after finished has become true.
  engine::Tweens::DelayedCall(*this, 0.5f, [this] { onWaveFinished.Invoke(); }, true);
}

}  // namespace Project_::Scripts_
