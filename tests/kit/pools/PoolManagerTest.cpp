/*
 * Checks the round trip of pooled objects: a manager fills its pools on the first frame, hands
 * objects out inactive and queues them again when they come back. An object sits in poolAvailable
 * while it waits and in poolUnAvailable while it is out; the caller switches it on and the return
 * switches it off. MakeManager assigns the settings and then steps once, so tests begin with
 * filled pools. The manager works on its own pools, and the settings' records stay unfilled.
 */
#include "kit/pools/PoolManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/pools/PoolObject.h"
#include "platform/core/Log.h"
#include "tests/support/SceneFixture.h"

namespace ZIDIV {
namespace {

class PoolManagerTest : public testing_support::SceneFixture {
 protected:
  // The prefab takes the pool's name unless another is given. Separate names let a test tell which
  // of two pools with the same name has answered.
  static Pool Describe(std::string name, int quantity, std::string prefabName = "") {
    Pool pool;
    pool.poolName = name;
    pool.startPoolQuantity = quantity;
    pool.poolPrefab = engine::MakePrefab(prefabName.empty() ? name : prefabName,
                                         [](engine::GameObject& root) { root.AddComponent<PoolObject>(); });
    return pool;
  }
  PoolManager* MakeManager(std::vector<Pool> described) {
    settings = std::make_shared<PoolManagerSettings>();
    settings->pools = std::move(described);
    auto* manager = Make("PoolManager")->AddComponent<PoolManager>();
    // This must come before the step below, since the first frame reads the settings to build the
    // pools.
    manager->poolSettings = settings;
    Step();
    return manager;
  }
  static std::string NameOf(PoolObject* object) {
    return object ? object->name() : "none";
  }

  // Held by the fixture so a test can compare the shared record with the manager's own pools.
  std::shared_ptr<PoolManagerSettings> settings;
};

TEST_F(PoolManagerTest, PoolsAreFilledOnTheFirstFrameAndGrowOneObjectAtATime) {
  PoolManager* manager = MakeManager({Describe("Coin", 3)});
  ASSERT_EQ(manager->pools.size(), 1u);
  Pool& pool = manager->pools[0];
  ASSERT_EQ(pool.poolAvailable.size(), 3u);
  for (auto& waiting : pool.poolAvailable) EXPECT_FALSE(waiting->gameObject().activeSelf());
  EXPECT_EQ(pool.poolParent->gameObject().name(), "ZIDIV.PoolManager+Pool");
  EXPECT_EQ(pool.poolParent->childCount(), 3u);
  EXPECT_EQ(manager->poolsParent->gameObject().name(), "poolsParent");
  // The coins' parent is not placed below poolsParent, which stays without children.
  EXPECT_EQ(manager->poolsParent->childCount(), 0u);
  EXPECT_TRUE(settings->pools[0].poolAvailable.empty());  // the asset's record stays as designed

  // Four requests meet three waiting objects, so the last one has to make an object, and just one:
  // four children in all.
  for (int i = 0; i < 4; ++i) {
    PoolObject* handed = manager->GetFromPool(0);
    ASSERT_NE(handed, nullptr);
    EXPECT_FALSE(handed->gameObject().activeSelf());
  }
  EXPECT_EQ(pool.poolParent->childCount(), 4u);
  EXPECT_EQ(pool.poolUnAvailable.size(), 4u);
  EXPECT_TRUE(pool.poolAvailable.empty());
}

TEST_F(PoolManagerTest, WaitingObjectsAreHandedOutFirstInFirstOut) {
  PoolManager* manager = MakeManager({Describe("Coin", 3)});
  PoolObject* a = manager->GetFromPool(0);
  PoolObject* b = manager->GetFromPool(0);
  PoolObject* c = manager->GetFromPool(0);
  a->gameObject().SetActive(true);
  // With all three out the queue is empty, so it now fills in the order b, a, c. A stack would
  // give them back as c, a, b.
  manager->SendBackToPool(b);
  manager->SendBackToPool(a);
  EXPECT_FALSE(a->gameObject().activeSelf());
  manager->SendBackToPool(c);
  EXPECT_EQ(manager->GetFromPool(0), b);
  EXPECT_EQ(manager->GetFromPool(0), a);
  EXPECT_EQ(manager->GetFromPool(0), c);
}

TEST_F(PoolManagerTest, LookupsByIndexAndName) {
  PoolManager* manager = MakeManager({Describe("Coin", 1, "coin"), Describe("Gem", 1, "gem"),
                                      Describe("Gem", 1, "second gem")});
  struct Case {
    PoolObject* handed;
    std::string expected;
  };
  // Braced initialisers run from top to bottom, which matters because each request changes the
  // pools it meets.
  const Case cases[] = {
      {manager->GetFromPool("Gem"), "gem"},
      {manager->GetFromPool("Gem"), "gem"},  // always the first of the name
      {manager->GetFromPool("gem"), "coin"},  // no such name: pool 0
      {manager->GetFromPool(2), "second gem"},
      {manager->GetFromPool(-1), "none"},
      {manager->GetFromPool(3), "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameOf(c.handed), c.expected);
  // Two requests by name met a start quantity of one: the first Gem pool grew and did not pass the
  // second request on to its namesake.
  EXPECT_EQ(manager->pools[1].poolUnAvailable.size(), 2u);
  EXPECT_EQ(manager->pools[2].poolAvailable.size(), 0u);
}

TEST_F(PoolManagerTest, NoPoolsHandOutNothing) {
  PoolManager* manager = MakeManager({});
  EXPECT_EQ(manager->GetFromPool("Coin"), nullptr);
  EXPECT_EQ(manager->GetFromPool(0), nullptr);
}

TEST_F(PoolManagerTest, SendingBackTwiceOrSendingAStrangerDoesNothing) {
  PoolManager* manager = MakeManager({Describe("Coin", 1)});
  PoolObject* handed = manager->GetFromPool(0);
  manager->SendBackToPool(handed);
  // Switched on by hand, so that a second return would show itself by switching the object off
  // again.
  handed->gameObject().SetActive(true);
  manager->SendBackToPool(handed);
  EXPECT_TRUE(handed->gameObject().activeSelf());
  // A second entry for the same object would let it be handed to two callers at once.
  EXPECT_EQ(manager->pools[0].poolAvailable.size(), 1u);

  auto* stranger = Make("stranger")->AddComponent<PoolObject>();
  manager->SendBackToPool(stranger);
  EXPECT_TRUE(stranger->gameObject().activeSelf());
  EXPECT_EQ(manager->pools[0].poolAvailable.size(), 1u);
}

TEST_F(PoolManagerTest, ATemplateWithoutAPoolObjectIsReportedAndHandsOutNothing) {
  Pool broken = Describe("Broken", 2);
  broken.poolPrefab = engine::MakePrefab("plain", [](engine::GameObject&) {});
  engine::LogCapture log;
  PoolManager* manager = MakeManager({broken});
  // One report covers the pool, although its start quantity is two.
  EXPECT_EQ(log.errors(), 1);
  EXPECT_TRUE(log.Contains("carries no PoolObject")) << log.text();
  EXPECT_EQ(manager->GetFromPool(0), nullptr);
  Step();
  // No half-made object may be left under the parent once a frame has passed.
  EXPECT_EQ(manager->pools[0].poolParent->childCount(), 0u);
}

TEST_F(PoolManagerTest, AnObjectDestroyedElsewhereLeavesThePool) {
  PoolManager* manager = MakeManager({Describe("Coin", 2)});
  PoolObject* first = manager->pools[0].poolAvailable.front().get();
  world().Destroy(&first->gameObject());
  Step();
  PoolObject* handed = manager->GetFromPool(0);
  ASSERT_NE(handed, nullptr);
  // Two objects waited and one was destroyed. The request took the live one, and an empty queue
  // shows that no dead entry stayed behind.
  EXPECT_TRUE(manager->pools[0].poolAvailable.empty());
}

TEST_F(PoolManagerTest, AManagerThatOutlivesItsPoolsParentsReportsInsteadOfBuildingOnThem) {
  PoolManager* manager = MakeManager({Describe("Coin", 1)});
  // Takes the only waiting object, so the next request has to grow the pool and needs the parent
  // for it.
  manager->GetFromPool(0);
  world().Destroy(&manager->pools[0].poolParent->gameObject());
  Step();
  engine::LogCapture log;
  EXPECT_EQ(manager->GetFromPool(0), nullptr);
  EXPECT_TRUE(log.Contains("has gone")) << log.text();
}

}  // namespace
}  // namespace ZIDIV
