/*
 * Runs the real game session headless for combat tests, with a fixed seed, a temporary data folder
 * and the menu flow off. The constructor enters the level, and tests then advance it with Step and
 * reach its weapon, level and zombies through the accessors. The references belong to the session,
 * which lives as long as the fixture.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/runner/GameSession.h"
#include "combat/levels/Level.h"
#include "combat/levels/LevelManager.h"
#include "combat/levels/Wave.h"
#include "combat/zombies/BodyPart.h"
#include "combat/zombies/Enemy.h"
#include "platform/events/EventTrace.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/support/SceneFixture.h"

// The shipped arena with level 1 loaded and in play, nobody at the controls.
class ArenaFixture : public ::testing::Test {
 protected:
  explicit ArenaFixture(int storedLevel = 0) {
    RunnerOptions o;
    o.headless = true;
    o.seed = 11;
    o.flow = false;
    o.dataDir = testing_support::MakeTempDir("arena").string();
    session_ = std::make_unique<GameSession>(o);
    // The stored level and the event trace are set before EnterLevel, so both are in place while
    // the level loads.
    session_->world().prefs().SetInt("CurrentLevelID", storedLevel);
    session_->world().service<engine::EventTrace>().KeepInMemory(true);
    session_->EnterLevel();
  }

  engine::World& world() { return session_->world(); }
  GameSession& session() { return *session_; }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) session_->Frame();
  }
  // Adding a half rounds to the nearest frame: 0.16 s is 9.6 frames, so 10 are run.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.f + 0.5f)); }
  ZIDIV::Level& level() { return *session_->scene().levelManager->currentLevelInstance; }
  Weapon& weapon() { return *session_->scene().weapon; }
  std::vector<Enemy*> zombies() { return world().FindObjectsOfType<Enemy>(); }
  static BodyPart* Part(Enemy& zombie, const std::string& name) {
    for (BodyPart* p : zombie.gameObject().GetComponentsInChildren<BodyPart>(true))
      if (p->name() == name) return p;
    return nullptr;
  }
  // Shoots a part to zero, one bullet's damage at a time.
  static void ShootOff(BodyPart* part) {
    while (part->currentHealth() > 0.f) part->TakeDamage(1);
  }
  // The zombie must have a part named "Head", since Part returns null for an unknown name and
  // ShootOff dereferences it.
  void Kill(Enemy& zombie) { ShootOff(Part(zombie, "Head")); }
  int Count(const std::string& event) { return world().service<engine::EventTrace>().count(event); }

 private:
  std::unique_ptr<GameSession> session_;
};
