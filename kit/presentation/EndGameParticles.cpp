/*
 * Starts and clears the particle system on its own object as the kit's game ends and resets. Awake
 * subscribes to both events before it looks for the system, so each handler checks for a missing
 * one. OnDestroy drops the subscriptions, because their handlers capture this.
 */
#include "kit/presentation/EndGameParticles.h"

#include "kit/game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"

namespace ZIDIV::Utils {

void EndGameParticles::Awake() {
  onGameEnd_ = GameManager::OnGameEnd.SubscribeScoped([this](bool won) { GameManager_OnGameEnd(won); }, this);
  onGameReset_ = GameManager::OnGameReset.SubscribeScoped([this](bool won) { GameManager_OnGameReset(won); }, this);
  particles = GetComponent<engine::ParticleSystem>();
  if (engine::ParticleSystem* system = particles.get()) {
    system->Stop();
  } else {
    engine::Log::Error("EndGameParticles on '" + name() + "': no particle system on its object");
  }
}

void EndGameParticles::OnDestroy() {
  onGameEnd_.Reset();
  onGameReset_.Reset();
}

void EndGameParticles::GameManager_OnGameEnd(bool isVictory) {
  // The two flags are independent: with the defaults only a win plays, and with both set either
  // result does.
  if (!((isVictory && startOnVictory) || (!isVictory && startOnLose))) return;
  if (engine::ParticleSystem* system = particles.get()) system->Play();
}

void EndGameParticles::GameManager_OnGameReset(bool) {
  engine::ParticleSystem* system = particles.get();
  if (!system) return;
  // StopEmitting only ends the emission, so Clear follows to remove the particles already in the
  // air.
  system->Stop(true, engine::ParticleSystem::StopBehavior::StopEmitting);
  system->Clear(true);
}

}  // namespace ZIDIV::Utils
