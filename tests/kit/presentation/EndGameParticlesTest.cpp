/*
 * Checks that a particle effect plays at the end of a game according to its two flags, and that a
 * reset empties it. Each test builds an effect with MakeEffect and then drives it through the
 * static GameManager events, not by calling the effect itself. Effects share those events, so the
 * table test destroys each one before it builds the next.
 */
#include "kit/presentation/EndGameParticles.h"

#include <gtest/gtest.h>

#include "kit/game/GameManager.h"
#include "platform/render/ParticleSystem.h"
#include "tests/support/SceneFixture.h"

namespace ZIDIV::Utils {
namespace {

class EndGameParticlesTest : public testing_support::SceneFixture {
 protected:
  EndGameParticles& MakeEffect(bool onVictory, bool onLose) {
    // The scope stays open until the return, so both components and both flags are in place before
    // it closes.
    engine::World::ConstructionScope scope(world());
    engine::GameObject* object = Make("Confetti");
    object->AddComponent<engine::ParticleSystem>();  // plays on awake, as effects do by default
    auto* effect = object->AddComponent<EndGameParticles>();
    effect->startOnVictory = onVictory;
    effect->startOnLose = onLose;
    return *effect;
  }
};

TEST_F(EndGameParticlesTest, PlaysOnTheGameEndsItIsSetFor) {
  const struct {
    bool onVictory, onLose, playsOnWin, playsOnLoss;
  } cases[] = {
      {true, false, true, false},
      {false, true, false, true},
      {true, true, true, true},
      {false, false, false, false},
  };
  for (const auto& c : cases) {
    EndGameParticles& effect = MakeEffect(c.onVictory, c.onLose);
    engine::ParticleSystem& particles = *effect.particleSystem();
    EXPECT_FALSE(particles.isPlaying());  // stopped from creation
    GameManager::OnGameEnd.Invoke(true);
    EXPECT_EQ(particles.isPlaying(), c.playsOnWin);
    // In the row {true, false} the win has started the effect, and the loss check expects it not
    // to be playing, so the run from the win has to be ended first.
    GameManager::OnGameReset.Invoke(true);
    GameManager::OnGameEnd.Invoke(false);
    EXPECT_EQ(particles.isPlaying(), c.playsOnLoss);
    world().Destroy(&effect.gameObject());
    Step();
  }
}

TEST_F(EndGameParticlesTest, AResetStopsAndClearsTheEffect) {
  EndGameParticles& effect = MakeEffect(true, false);
  GameManager::OnGameEnd.Invoke(true);
  // Gives the effect time to emit, so that the clearing below has particles to remove.
  StepSeconds(0.5f);
  engine::ParticleSystem& particles = *effect.particleSystem();
  ASSERT_GT(particles.particleCount(), 0);
  GameManager::OnGameReset.Invoke(false);
  EXPECT_EQ(particles.particleCount(), 0);
  EXPECT_FALSE(particles.isEmitting());
  // Thirty more frames show that emission has ended too: the count stays at 0 instead of growing
  // again.
  Step(30);
  EXPECT_EQ(particles.particleCount(), 0);
}

TEST_F(EndGameParticlesTest, AGoneEffectNoLongerHearsTheGameEvents) {
  EndGameParticles& effect = MakeEffect(true, true);
  world().Destroy(&effect.gameObject());
  Step();
  GameManager::OnGameEnd.Invoke(true);
  GameManager::OnGameReset.Invoke(true);
  // Reaching this line is the result: both events were invoked after the effect had been
  // destroyed.
  SUCCEED();
}

}  // namespace
}  // namespace ZIDIV::Utils
