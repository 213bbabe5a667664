#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/physics/Broadphase.h"

namespace {

using engine::physics_detail::Broadphase;
using Pairs = std::set<std::pair<std::intptr_t, std::intptr_t>>;

// Bullet's own broadphase and the one that joins boxes in bulk, fed the same boxes.
struct Twin {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase bullet;
  Broadphase bulk;
  std::vector<btBroadphaseProxy*> ours, theirs;  // by the box's number; null once removed

  void Add(const btVector3& lo, const btVector3& hi, bool search) {
    auto* id = reinterpret_cast<void*>(std::intptr_t(ours.size()));
    bullet.m_deferedcollide = bulk.m_deferedcollide = !search;
    theirs.push_back(bullet.createProxy(lo, hi, 0, id, 1, -1, &dispatcher));
    ours.push_back(bulk.createProxy(lo, hi, 0, id, 1, -1, &dispatcher));
    bullet.m_deferedcollide = bulk.m_deferedcollide = false;
  }
  void Remove(std::size_t i) {
    bullet.destroyProxy(theirs[i], &dispatcher);
    bulk.destroyProxy(ours[i], &dispatcher);
    theirs[i] = ours[i] = nullptr;
  }
  void Move(std::size_t i, const btVector3& lo, const btVector3& hi) {
    bullet.setAabb(theirs[i], lo, hi, &dispatcher);
    bulk.setAabb(ours[i], lo, hi, &dispatcher);
  }
};

std::intptr_t IdOf(const btBroadphaseProxy* p) { return reinterpret_cast<std::intptr_t>(p->m_clientObject); }

std::set<std::intptr_t> InBox(btBroadphaseInterface& bp, const btVector3& lo, const btVector3& hi) {
  struct Found : btBroadphaseAabbCallback {
    std::set<std::intptr_t> ids;
    bool process(const btBroadphaseProxy* p) override { return ids.insert(IdOf(p)), true; }
  } found;
  bp.aabbTest(lo, hi, found);
  return found.ids;
}

std::set<std::intptr_t> OnRay(btBroadphaseInterface& bp, const btVector3& from, const btVector3& to) {
  struct Found : btBroadphaseRayCallback {
    std::set<std::intptr_t> ids;
    bool process(const btBroadphaseProxy* p) override { return ids.insert(IdOf(p)), true; }
  } found;
  const btVector3 dir = (to - from).normalized();
  for (int i = 0; i < 3; ++i) {
    found.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    found.m_signs[i] = found.m_rayDirectionInverse[i] < 0;
  }
  found.m_lambda_max = dir.dot(to - from);
  bp.rayTest(from, to, found);
  return found.ids;
}

Pairs PairsOf(btBroadphaseInterface& bp) {
  Pairs pairs;
  btOverlappingPairCache& cache = *bp.getOverlappingPairCache();
  for (int i = 0; i < cache.getNumOverlappingPairs(); ++i) {
    const btBroadphasePair& p = cache.getOverlappingPairArray()[i];
    pairs.insert(std::minmax(IdOf(p.m_pProxy0), IdOf(p.m_pProxy1)));
  }
  return pairs;
}

// Every node is the merge of its children and points back to its parent, and the leaves are the boxes.
int CheckTree(const btDbvtNode* node, const btDbvtNode* parent, int& deepest, int depth = 0) {
  EXPECT_EQ(node->parent, parent);
  deepest = std::max(deepest, depth);
  if (node->isleaf()) {
    EXPECT_EQ(static_cast<const btDbvtProxy*>(node->data)->leaf, node);
    return 1;
  }
  btDbvtVolume merged;
  Merge(node->childs[0]->volume, node->childs[1]->volume, merged);
  EXPECT_FALSE(NotEqual(merged, node->volume)) << "a node at depth " << depth << " is not its children's merge";
  return CheckTree(node->childs[0], node, deepest, depth + 1) + CheckTree(node->childs[1], node, deepest, depth + 1);
}

// Boxes already in the tree (found by a search), then a batch joining
// without one, as a level's crowd does; a few of the batch go again before
// anything reads the tree. Queries, pairs and moves then find what Bullet's
// own broadphase finds, and a batch large beside the tree leaves it as deep
// as its count's logarithm however the boxes came (a grid, row by row).
struct Case {
  int already, batch;
  bool balanced;
};

class BroadphaseJoin : public ::testing::TestWithParam<Case> {};

TEST_P(BroadphaseJoin, FindsWhatBulletFindsWithTheBatchInTheTree) {
  const Case c = GetParam();
  Twin twin;
  std::uint32_t seed = 7;
  auto next = [&seed] { return float((seed = seed * 1664525u + 1013904223u) >> 8) / float(1u << 24); };
  for (int i = 0; i < c.already; ++i) {
    const btVector3 lo(40 * next() - 20, 4 * next(), 40 * next() - 20);
    twin.Add(lo, lo + btVector3(0.2f + next(), 0.2f + next(), 0.2f + next()), true);
  }
  const int side = int(std::ceil(std::sqrt(float(c.batch))));
  for (int i = 0; i < c.batch; ++i) {
    const btVector3 lo(-9 + 18.f * float(i % side) / float(side), 8 * next(), 8 + 16.f * float(i / side) / float(side));
    twin.Add(lo, lo + btVector3(0.3f, 0.5f, 0.3f), false);
  }
  for (int i = c.already; i < c.already + c.batch; i += 7) twin.Remove(std::size_t(i));

  for (int q = 0; q < 12; ++q) {
    const btVector3 lo(40 * next() - 20, 4 * next(), 40 * next() - 20);
    const btVector3 hi = lo + btVector3(3 * next(), 3 * next(), 3 * next());
    EXPECT_EQ(InBox(twin.bulk, lo, hi), InBox(twin.bullet, lo, hi));
    const btVector3 from(40 * next() - 20, 8 * next(), -30), to(40 * next() - 20, 8 * next(), 30);
    EXPECT_EQ(OnRay(twin.bulk, from, to), OnRay(twin.bullet, from, to));
  }
  const btDbvt& tree = twin.bulk.m_sets[0];
  int deepest = 0;
  EXPECT_EQ(tree.m_root ? CheckTree(tree.m_root, nullptr, deepest) : 0, tree.m_leaves);
  EXPECT_EQ(tree.m_leaves, twin.bullet.m_sets[0].m_leaves);
  if (c.balanced) {
    EXPECT_LE(deepest, int(std::ceil(std::log2(float(tree.m_leaves))))) << tree.m_leaves << " leaves";
  }
  // Moved boxes and a box that searches as it joins find their pairs in the batch.
  for (std::size_t i = 1; i < twin.ours.size(); i += 5)
    if (twin.ours[i]) {
      const btVector3 lo(-9 + 18 * next(), 8 * next(), 8 + 16 * next());
      twin.Move(i, lo, lo + btVector3(1, 1, 1));
    }
  twin.Add({-10, 0, 7}, {10, 2, 25}, true);
  EXPECT_EQ(PairsOf(twin.bulk), PairsOf(twin.bullet));

  EXPECT_EQ(tree.m_root ? CheckTree(tree.m_root, nullptr, deepest) : 0, tree.m_leaves);
  EXPECT_EQ(tree.m_leaves, twin.bullet.m_sets[0].m_leaves);
  for (std::size_t i = 0; i < twin.ours.size(); ++i)
    if (twin.ours[i]) twin.Remove(i);
  EXPECT_EQ(twin.bulk.m_sets[0].m_leaves, 0);
}

// A crowd's parts shifted step after step, as the push moves them: most a
// little (kept in place, refit), some far (put in anew), others taken out or
// joining between the steps, and at the end each box taken out just after
// its shift. It answers as Bullet's tree with the
// same boxes moved in it does, and its nodes stay the merges of their children.
TEST(BroadphaseShift, ShiftedBoxesAreFoundWhereTheyWent) {
  Twin twin;
  std::uint32_t seed = 11;
  auto next = [&seed] { return float((seed = seed * 1664525u + 1013904223u) >> 8) / float(1u << 24); };
  std::vector<btVector3> at;
  for (int i = 0; i < 2000; ++i) {
    at.emplace_back(-9 + 18 * next(), 2 * next(), 8 + 16 * next());
    twin.Add(at.back(), at.back() + btVector3(0.3f, 0.5f, 0.3f), false);
  }
  twin.Add({-20, -1, -20}, {20, 0, 40}, true);  // the floor, found by every query
  at.emplace_back(-20, -1, -20);
  int deepest = 0;
  const btDbvt& tree = twin.bulk.m_sets[0];
  for (int step = 0; step < 6; ++step) {
    for (std::size_t i = 0; i + 1 < at.size(); ++i) {
      if (!twin.ours[i]) continue;
      const bool far = i % 97 == std::size_t(step);
      at[i] += far ? btVector3(20 * next() - 10, 0, 20 * next() - 10) : btVector3(0.1f * next(), 0, -0.15f * next());
      const btVector3 hi = at[i] + btVector3(0.3f, 0.5f, 0.3f);
      btDbvtVolume box = btDbvtVolume::FromMM(at[i], hi);
      twin.bullet.m_sets[0].update(static_cast<btDbvtProxy*>(twin.theirs[i])->leaf, box);
      twin.bulk.Shift(*static_cast<btDbvtProxy*>(twin.ours[i]), box);
      twin.ours[i]->m_aabbMin = at[i];
      twin.ours[i]->m_aabbMax = hi;
    }
    for (int q = 0; q < 8; ++q) {
      const btVector3 lo(30 * next() - 15, 2 * next(), 30 * next());
      const btVector3 hi = lo + btVector3(2 * next(), 2 * next(), 2 * next());
      EXPECT_EQ(InBox(twin.bulk, lo, hi), InBox(twin.bullet, lo, hi)) << "step " << step;
      const btVector3 from(30 * next() - 15, 2 * next(), -10), to(30 * next() - 15, 2 * next(), 40);
      EXPECT_EQ(OnRay(twin.bulk, from, to), OnRay(twin.bullet, from, to)) << "step " << step;
    }
    EXPECT_EQ(CheckTree(tree.m_root, nullptr, deepest), tree.m_leaves);
    EXPECT_EQ(tree.m_leaves, twin.bullet.m_sets[0].m_leaves);
    for (std::size_t i = std::size_t(step); i + 1 < at.size(); i += 41)
      if (twin.ours[i]) twin.Remove(i);
    twin.Add({-1, 0, 10}, {1, 2, 12}, step % 2 == 0);
    at.emplace_back(-1, 0, 10);
  }
  // Shifted and not yet read, then gone: nothing is left to refit.
  for (std::size_t i = 0; i < twin.ours.size(); ++i)
    if (twin.ours[i]) {
      const btVector3 lo = twin.ours[i]->m_aabbMin + btVector3(0.05f, 0, 0);
      twin.bulk.Shift(*static_cast<btDbvtProxy*>(twin.ours[i]), btDbvtVolume::FromMM(lo, lo + btVector3(0.3f, 0.5f, 0.3f)));
      twin.Remove(i);
    }
  EXPECT_EQ(tree.m_leaves, 0);
  EXPECT_EQ(tree.m_root, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Batches, BroadphaseJoin,
                         ::testing::Values(Case{0, 5, false},       // a few: one by one
                                           Case{0, 4000, true},     // a crowd into an empty tree
                                           Case{100, 4000, true},   // a crowd into an arena
                                           Case{3000, 300, false},  // small beside the tree: one by one
                                           Case{40, 0, false}));

}  // namespace
