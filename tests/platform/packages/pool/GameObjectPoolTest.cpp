/*
 * Exercises a pool that hands out clones of a template and takes them back, both directly and
 * through the world service that keeps one pool per template. Template builds a prefab whose root
 * and child carry listeners, Pool sets up a pool with it, and the tests spawn and despawn, then
 * compare clone identity, placement and journals. The fixture and the listeners share the journals
 * by pointer, so several clones write into one list, and a test clears it before the phase it
 * wants to observe.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/packages/pool/GameObjectPool.h"
#include "platform/packages/pool/PoolListener.h"
#include "platform/packages/pool/PooledClone.h"
#include "platform/packages/pool/PrefabPools.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::GameObject;
using engine::GameObjectPool;
using engine::Quaternion;
using engine::Vector3;

using Journal = std::shared_ptr<std::vector<std::string>>;

// Notes its hooks and pool notifications, with whether its object was active then.
class Listener : public engine::Behaviour, public engine::PoolListener {
 public:
  explicit Listener(Journal journal) : journal_(std::move(journal)) {}
  void Awake() override { journal_->push_back("Awake"); }
  void OnEnable() override { journal_->push_back("OnEnable"); }
  // The text carries the active state, so an exact journal comparison also fails when the notice
  // arrives while the object is off.
  void OnSpawn() override { journal_->push_back(gameObject().activeInHierarchy() ? "OnSpawn" : "OnSpawn(inactive)"); }
  void OnDespawn() override {
    journal_->push_back(gameObject().activeInHierarchy() ? "OnDespawn" : "OnDespawn(inactive)");
  }

 private:
  Journal journal_;
};

class PoolTest : public testing_support::SceneFixture {
 protected:
  // A template at its own placement: a root with a listener and a child with another.
  std::shared_ptr<engine::Prefab> Template(const std::string& name) {
    auto prefab = std::make_shared<engine::Prefab>();
    prefab->name = name;
    prefab->position = {1, 2, 3};
    prefab->rotation = Quaternion::Euler(0, 90, 0);
    prefab->scale = {2, 2, 2};
    // Root and child write to separate journals, so the order of hooks is checked per object and
    // does not depend on how the two interleave. The lambda captures the fixture, so the prefab
    // must not be built after the fixture is gone.
    prefab->build = [this](GameObject& root) {
      root.AddComponent<Listener>(journal);
      world().CreateGameObject("child", &root.transform())->AddComponent<Listener>(childJournal);
    };
    return prefab;
  }
  // Built as a scene recipe builds it: the designer's values are in before Awake.
  GameObjectPool* Pool(int capacity = 0, bool recycle = false, int preload = 0) {
    // The scope has to outlive the assignments below. It closes on return, and the preloaded
    // clones are made when the pool wakes, so a preload set later would come too late.
    engine::World::ConstructionScope scope(world());
    GameObjectPool* pool = Make("pool")->AddComponent<GameObjectPool>();
    pool->prefab = Template("bullet");
    pool->capacity = capacity;
    pool->recycle = recycle;
    pool->preload = preload;
    return pool;
  }
  Journal journal = std::make_shared<std::vector<std::string>>();
  Journal childJournal = std::make_shared<std::vector<std::string>>();
};

using Lines = std::vector<std::string>;

TEST_F(PoolTest, AFullRecyclingPoolReusesItsOldestCloneAndTheCloneHearsIt) {
  GameObjectPool* pool = Pool(2, true);
  GameObject* first = pool->Spawn(Vector3{0, 0, 0});
  GameObject* second = pool->Spawn(Vector3{1, 0, 0});
  first->transform().SetLocalScale(Vector3::zero());  // a spent bill sits at scale 0
  journal->clear();
  // Two clones fill the capacity of 2, so this call takes back the first one. It hears OnDespawn
  // and OnSpawn within the one call, with no OnEnable between them, and the count stays at 2.
  GameObject* third = pool->Spawn(Vector3{5, 0, 0});
  EXPECT_EQ(third, first);
  EXPECT_EQ(*journal, (Lines{"OnDespawn", "OnSpawn"}));
  EXPECT_EQ(third->transform().localScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(third->transform().position(), (Vector3{5, 0, 0}));
  EXPECT_EQ(pool->spawnedCount(), 2);
  second->SetActive(false);  // a bullet switches itself off when it hits
  // After the reuse the order of age is second, then first. A clone that switched itself off still
  // counts as spawned, so it is recycled in its turn and has to be activated again.
  EXPECT_EQ(pool->Spawn(Vector3{}), second);  // the oldest is now the second
  EXPECT_TRUE(second->activeInHierarchy());
}

TEST_F(PoolTest, AFullPoolWithoutRecyclingRefusesOnceInTheLog) {
  engine::LogCapture log;
  GameObjectPool* pool = Pool(1, false);
  ASSERT_NE(pool->Spawn(Vector3{}), nullptr);
  EXPECT_EQ(pool->Spawn(Vector3{}), nullptr);
  EXPECT_EQ(pool->Spawn(Vector3{}), nullptr);
  EXPECT_TRUE(log.Contains("full"));
  // The first and last positions agree when the word occurs once, so the second refusal added no
  // further line.
  EXPECT_EQ(log.text().find("full"), log.text().rfind("full"));
}

TEST_F(PoolTest, SpawnAsAChildKeepsTheTemplatesLocalPlacement) {
  GameObjectPool* pool = Pool();
  GameObject* muzzle = Make("muzzle");
  // The parent is moved, turned and scaled, so a clone that kept its world placement would show
  // other local values than the template's.
  muzzle->transform().SetPosition({10, 0, 0});
  muzzle->transform().SetEulerAngles({0, 45, 0});
  muzzle->transform().SetLocalScale({3, 3, 3});
  for (int round = 0; round < 2; ++round) {  // a new clone, then a reused one
    GameObject* flash = pool->Spawn(muzzle->transform());
    engine::Transform& t = flash->transform();
    EXPECT_EQ(t.parent(), &muzzle->transform());
    EXPECT_EQ(t.localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(t.localRotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(t.localScale(), (Vector3{2, 2, 2}));
    // Spoils the placement, so the second round passes only if reuse writes the template's
    // position again.
    t.SetLocalPosition({7, 7, 7});
    pool->Despawn(flash);
  }
}

TEST_F(PoolTest, WorldPlacementsAndTheScaleResetOnEverySpawn) {
  GameObjectPool* pool = Pool();
  // The pool's own turn of 30 degrees differs from the template's 90 and from identity, which
  // shows where a spawn given just a position takes its rotation from.
  pool->transform().SetEulerAngles({0, 30, 0});
  GameObject* parent = Make("parent");
  parent->transform().SetPosition({0, 5, 0});
  GameObject* a = pool->Spawn({4, 0, 0}, Quaternion::identity(), &parent->transform());
  EXPECT_EQ(a->transform().parent(), &parent->transform());
  EXPECT_EQ(a->transform().position(), (Vector3{4, 0, 0}));
  a->transform().SetLocalScale({0.1f, 0.1f, 0.1f});
  pool->Despawn(a);
  // No parent is passed, so the clone ends up at the top level, although it was under a parent
  // when last spawned and under the pool while despawned.
  GameObject* b = pool->Spawn(Vector3{0, 1, 0});
  EXPECT_EQ(b, a);
  EXPECT_EQ(b->transform().parent(), nullptr);
  EXPECT_EQ(b->transform().rotation(), Quaternion::Euler(0, 30, 0));
  EXPECT_EQ(b->transform().localScale(), (Vector3{2, 2, 2}));
}

TEST_F(PoolTest, CreationHooksRunBeforeOnSpawnAndDespawnHidesUnderThePool) {
  GameObjectPool* pool = Pool(0, false, 2);
  EXPECT_EQ(pool->despawnedCount(), 2);
  // Preloaded clones are woken with the pool, so their first spawn makes nothing.
  EXPECT_EQ(*journal, (Lines{"Awake", "OnEnable", "Awake", "OnEnable"}));
  EXPECT_EQ(*childJournal, (Lines{"Awake", "OnEnable", "Awake", "OnEnable"}));
  journal->clear();
  childJournal->clear();
  GameObject* clone = pool->Spawn(Vector3{});
  // Awake is missing because it ran once at preload; a reused clone is enabled again before it
  // hears OnSpawn.
  EXPECT_EQ(*journal, (Lines{"OnEnable", "OnSpawn"}));
  EXPECT_EQ(*childJournal, (Lines{"OnEnable", "OnSpawn"}));
  journal->clear();
  pool->Despawn(clone);
  EXPECT_EQ(*journal, (Lines{"OnDespawn"}));  // heard while still active
  EXPECT_FALSE(clone->activeSelf());
  EXPECT_EQ(clone->transform().parent(), &pool->transform());
  EXPECT_EQ(pool->spawnedCount(), 0);
  EXPECT_EQ(pool->despawnedCount(), 2);

  engine::LogCapture log;
  pool->Despawn(clone);
  pool->Despawn(Make("stranger"));
  EXPECT_TRUE(log.Contains("already despawned"));
  EXPECT_TRUE(log.Contains("not its clone"));
}

TEST_F(PoolTest, ACloneDestroyedElsewhereLeavesThePool) {
  GameObjectPool* pool = Pool(1, false);
  GameObject* clone = pool->Spawn(Vector3{});
  // With capacity 1 and no recycling, a destroyed clone that still counted would make the next
  // Spawn return null.
  world().Destroy(clone);
  Step();
  EXPECT_EQ(pool->spawnedCount(), 0);
  EXPECT_NE(pool->Spawn(Vector3{}), nullptr);
  pool->DespawnAll();
  EXPECT_EQ(pool->despawnedCount(), 1);
}

TEST_F(PoolTest, PrefabPoolsMakesOnePoolPerTemplateAndTakesClonesBack) {
  auto& pools = world().service<engine::PrefabPools>();
  auto spark = Template("spark");
  auto smoke = Template("smoke");
  GameObject* s1 = pools.Spawn(spark);
  GameObject* s2 = pools.Spawn(spark);
  GameObject* m1 = pools.Spawn(smoke);
  auto poolOf = [](GameObject* clone) { return clone->GetComponent<engine::PooledClone>()->pool(); };
  EXPECT_EQ(poolOf(s1), poolOf(s2));
  EXPECT_NE(poolOf(s1), poolOf(m1));
  EXPECT_EQ(world().FindObjectsOfType<GameObjectPool>().size(), 2u);
  // A spawn without a placement uses the template's own position.
  EXPECT_EQ(s1->transform().position(), (Vector3{1, 2, 3}));

  pools.Despawn(s1);
  EXPECT_EQ(poolOf(s1)->despawnedCount(), 1);
  EXPECT_EQ(pools.Spawn(spark), s1);

  // The pool is destroyed before its clone comes back, so there is no pool left to take it. The
  // clone must be gone after the step, and the next smoke spawn brings the number of pools from
  // one back to two.
  world().Destroy(&poolOf(m1)->gameObject());  // its scene went
  pools.Despawn(m1);
  Step();
  EXPECT_EQ(world().Find("smoke"), nullptr);
  EXPECT_NE(pools.Spawn(smoke), nullptr);  // a fresh pool
  EXPECT_EQ(world().FindObjectsOfType<GameObjectPool>().size(), 2u);
}

}  // namespace
