#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/ScopedSubscription.h"

namespace engine {
class ParticleSystem;
}

namespace ZIDIV::Utils {

/// Plays the particle system on its object when a kit game ends with a result
/// it is set for, and stops and clears it when the game is reset.
class EndGameParticles : public engine::Component {
 public:
  bool startOnVictory = true;  ///<  a won game plays the particles
  bool startOnLose = false;  ///<  a lost game plays them

 protected:
  engine::Ref<engine::ParticleSystem> particles;  ///<  the particle system on the same object, found at creation and stopped

 public:
  void Awake() override;
  void OnDestroy() override;

  /// The particle system it plays (null when the object has none).
  engine::ParticleSystem* particleSystem() const { return particles.get(); }

 private:
  void GameManager_OnGameEnd(bool isVictory);
  void GameManager_OnGameReset(bool isVictory);

  /// The kit's events are static: the subscriptions go with the component.
  engine::ScopedSubscription onGameEnd_;
  engine::ScopedSubscription onGameReset_;
};

}  // namespace ZIDIV::Utils
