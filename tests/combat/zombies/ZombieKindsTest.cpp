/*
 * Spawns zombies by kind from the shipped configuration and compares how they move, strike and
 * fill space with what their content says. Each one is built from its prefab next to the gun and
 * started, then stepped or measured. It is taken out of play and killed before the next, so that
 * the kinds share one world and one weapon without adding to each other's damage.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/scenes/Prefabs.h"
#include "combat/weapon/Weapon.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/Instantiate.h"
#include "tests/combat/ArenaFixture.h"

namespace {

class ZombieKinds : public ArenaFixture {
 protected:
  // A zombie of a kind, started, standing within reach of the gun.
  Enemy& Spawn(const std::string& kind) {
    prefab_ = prefabs::Zombie(session().config(), session().assets(), kind);
    const engine::Vector3 gun = weapon().transform().position();
    engine::GameObject* object = engine::Instantiate(world(), *prefab_, {gun.x, 0.f, gun.z + 1.f},
                                                     engine::Quaternion::Euler(0, 180, 0), nullptr);
    Enemy* zombie = object->GetComponent<Enemy>();
    zombie->OnWaveStarted();
    return *zombie;
  }

  // Kept in the fixture so that the prefab outlives the call that spawns from it; the next spawn
  // replaces it.
  engine::PrefabRef prefab_;
};

TEST_F(ZombieKinds, EachKindStartsWalkingOrCrawlingAndStrikesAsHardAsItsContentSays) {
  struct Case {
    const char* kind;
    bool crawls;
    int blow;
  };
  // The shipped kinds: a crawler starts low, a brute and the boss strike harder than a walker.
  const Case cases[] = {{"walker", false, 1}, {"runner", false, 1}, {"brute", false, 2}, {"crawler", true, 1}, {"boss", false, 3}};
  for (const Case& c : cases) {
    const GameConfig::ZombieType& kind = session().config().zombieTypes.at(c.kind);
    EXPECT_EQ(kind.crawls, c.crawls) << c.kind;
    EXPECT_EQ(kind.strikeDamage, c.blow) << c.kind;
    Enemy& zombie = Spawn(c.kind);
    Step();
    auto* animator = zombie.gameObject().GetComponentInChildren<engine::Animator>();
    EXPECT_EQ(animator->GetBool("NoLegs"), c.crawls) << c.kind;
    // Holds for the crawler as well: having no legs from the start, it still moves at its kind's
    // base speed.
    EXPECT_FLOAT_EQ(zombie.gameObject().GetComponent<engine::NavMeshAgent>()->speed(), kind.baseSpeed) << c.kind;
    const int before = weapon().currentHealth();
    // Stops at the first loss of health, or after 180 steps, so a kind that never strikes fails
    // below instead of hanging the test.
    for (int i = 0; i < 180 && weapon().currentHealth() == before; ++i) Step();
    ASSERT_LT(weapon().currentHealth(), before) << c.kind << " never struck";
    Step(6);  // the rest of the same blow
    // Measured over the whole blow: a brute that takes one point first and another within the six
    // steps counts as 2.
    EXPECT_EQ(before - weapon().currentHealth(), c.blow) << c.kind;
    zombie.OnInGameExit();
    Kill(zombie);
    Step(2);
  }
}

TEST_F(ZombieKinds, ALooksScaleSizesTheBodyAndTheRoomItTakes) {
  for (const char* name : {"walker", "boss"}) {
    const GameConfig::ZombieType& kind = session().config().zombieTypes.at(name);
    Enemy& zombie = Spawn(name);
    // A missing body becomes a null pointer here, so the test stops at the assertion and not on a
    // bad dereference.
    engine::GameObject* body = zombie.transform().Find("Body") ? &zombie.transform().Find("Body")->gameObject() : nullptr;
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->transform().localScale().y, kind.look.scale) << name;
    EXPECT_FLOAT_EQ(zombie.gameObject().GetComponent<engine::NavMeshAgent>()->radius(), kind.radius * kind.look.scale);
    zombie.OnInGameExit();
    Kill(zombie);
  }
  // Without a boss well away from scale 1, the checks above could pass even if the scale were
  // ignored.
  EXPECT_GT(session().config().zombieTypes.at("boss").look.scale, 1.5f);
}

}  // namespace
