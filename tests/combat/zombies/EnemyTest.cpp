/*
 * Shoots parts off the arena's zombies, or puts a zombie at a chosen distance, and checks what
 * follows for speed, animator flags, deaths, bills and the weapon's health. Each test takes a
 * zombie from the fixture, acts on it by direct calls or by stepping the world, and reads the
 * outcome back from its agent and its animator.
 */
#include "combat/weapon/Weapon.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "tests/combat/ArenaFixture.h"

namespace {

using Zombies = ArenaFixture;

// The agent is looked up on the zombie's own object, the animator among its children too. Both are
// dereferenced unchecked, so a zombie lacking one crashes the run instead of failing an
// expectation.
engine::NavMeshAgent& Agent(Enemy& z) { return *z.GetComponent<engine::NavMeshAgent>(); }
engine::Animator& Anim(Enemy& z) { return *z.GetComponentInChildren<engine::Animator>(); }

TEST_F(Zombies, FeetLimpLegsCrawlAndTheLatestRuleStands) {
  Enemy& z = *zombies()[0];
  ShootOff(Part(z, "Foot L"));
  EXPECT_EQ(Agent(z).speed(), z.baseSpeed) << "one foot changes nothing";
  EXPECT_FALSE(Anim(z).GetBool("NoFeet"));
  ShootOff(Part(z, "Foot R"));
  EXPECT_EQ(Agent(z).speed(), z.limpingSpeed);
  EXPECT_TRUE(Anim(z).GetBool("NoFeet"));

  Enemy& other = *zombies()[1];
  // Each upper leg carries its foot: the feet count first, so limping comes before crawling.
  ShootOff(Part(other, "UpperLeg L"));
  ShootOff(Part(other, "UpperLeg R"));
  EXPECT_TRUE(Anim(other).GetBool("NoFeet"));
  EXPECT_TRUE(Anim(other).GetBool("NoLegs"));
  EXPECT_EQ(Agent(other).speed(), other.crawlingSpeed);
  EXPECT_EQ(other.nbMissingFeet(), 2);
  EXPECT_EQ(other.nbMissingLegs(), 2);
}

TEST_F(Zombies, OneArmStillAttacksTheSecondStopsItForGood) {
  Enemy& z = *zombies()[0];
  // Set by hand, so that losing an arm has a running attack to leave alone or to stop.
  Anim(z).SetBool("Attack", true);
  ShootOff(Part(z, "Arm L"));
  EXPECT_TRUE(Anim(z).GetBool("Attack"));
  ShootOff(Part(z, "Arm R"));
  EXPECT_FALSE(Anim(z).GetBool("Attack"));
  z.transform().SetPosition(weapon().transform().position());  // well within range
  Step(5);
  EXPECT_FALSE(Anim(z).GetBool("Attack"));
}

TEST_F(Zombies, TheHeadKillsOnceWithFiveBillsAndTheDeadStayDead) {
  Enemy& z = *zombies()[0];
  int deaths = 0;
  z.onDeath.Subscribe([&] { ++deaths; });
  // Fetched before the kill, so that the same part can be hit again once it is off.
  BodyPart* head = Part(z, "Head");
  Kill(z);
  EXPECT_TRUE(z.Dead());
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(Count("bill_spawned"), 5);
  EXPECT_FALSE(Agent(z).enabled());
  EXPECT_FALSE(Anim(z).enabled());
  // The part that came off does not report again, so the zombie dies once.
  head->TakeDamage(1);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(Count("bill_spawned"), 5);
  z.OnWaveStarted();
  EXPECT_TRUE(z.Dead());
}

TEST_F(Zombies, InRangeTheAttackEventCostsTheWeaponAPointUntilPlayEnds) {
  Enemy& z = *zombies()[0];
  const int health = weapon().currentHealth();
  z.Attack();
  EXPECT_EQ(weapon().currentHealth(), health - 1);
  // From here the same call costs nothing: the health stays one below the start, not two.
  z.OnInGameExit();
  z.Attack();
  EXPECT_EQ(weapon().currentHealth(), health - 1);
  StepSeconds(0.6f);
  EXPECT_NEAR(z.transform().localScale().x, 0.f, 1e-3f);
}

TEST_F(Zombies, TheRangeIsTheStoppingDistancePlusATenth) {
  Enemy& z = *zombies()[0];
  const engine::Vector3 gun = weapon().transform().position();
  const float range = Agent(z).stoppingDistance() + 0.1f;
  Agent(z).SetEnabled(false);  // hold it where the test puts it
  // With a stopping distance of 1 the range is 1.1: the zombie stands first at 1.15, just outside,
  // then at 1.05, just inside.
  z.transform().SetPosition(gun + engine::Vector3{range + 0.05f, 0, 0});
  Step();
  EXPECT_FALSE(Anim(z).GetBool("Attack"));
  z.transform().SetPosition(gun + engine::Vector3{range - 0.05f, 0, 0});
  Step();
  EXPECT_TRUE(Anim(z).GetBool("Attack"));
}

}  // namespace
