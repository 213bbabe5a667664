#include "platform/physics/Broadphase.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <algorithm>

#include "platform/physics/BulletBridge.h"

namespace engine::physics_detail {

namespace {

// Fewer waiting boxes than this, or fewer than a quarter of the tree's, go in
// one by one: a rebuild would cost more than their walks down the tree.
constexpr std::size_t kFewestBuilt = 256;

// A node as the tree makes one: its one spare first.
btDbvtNode* NewNode(btDbvt& tree) {
  if (btDbvtNode* spare = tree.m_free) {
    tree.m_free = nullptr;
    return spare;
  }
  return new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
}

int IndexOf(const btDbvtNode* node) { return node->parent->childs[1] == node; }

// As the tree puts a leaf in: down to the nearest leaf, paired with it under a
// new node, the boxes above grown until one holds it. The same walk gives the
// same tree as Bullet's own insert.
void InsertLeaf(btDbvt& tree, btDbvtNode* leaf) {
  ++tree.m_leaves;
  btDbvtNode* root = tree.m_root;
  if (!root) {
    tree.m_root = leaf;
    leaf->parent = nullptr;
    return;
  }
  while (!root->isleaf()) root = root->childs[Select(leaf->volume, root->childs[0]->volume, root->childs[1]->volume)];
  btDbvtNode* prev = root->parent;
  btDbvtNode* node = NewNode(tree);
  node->parent = prev;
  Merge(leaf->volume, root->volume, node->volume);
  if (prev) prev->childs[IndexOf(root)] = node;
  else tree.m_root = node;
  node->childs[0] = root;
  root->parent = node;
  node->childs[1] = leaf;
  leaf->parent = node;
  for (; prev && !prev->volume.Contain(node->volume); node = prev, prev = node->parent)
    Merge(prev->childs[0]->volume, prev->childs[1]->volume, prev->volume);
}

}  // namespace

// Room for the bodies a frame of play joins (parts rebuilt, a wave's few), so that none allocates.
Broadphase::Broadphase() {
  waiting_.reserve(kFewestBuilt);
  refit_.reserve(kFewestBuilt);
  refitNext_.reserve(kFewestBuilt);
}

Broadphase::~Broadphase() {
  for (btDbvtNode* leaf : waiting_) btAlignedFree(leaf);
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
  // One that searches the tree for its pairs finds the waiting ones too.
  if (!m_deferedcollide) {
    JoinWaiting();
    return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                         collisionFilterMask, dispatcher);
  }
  // As Bullet makes it, short of the walk down the tree.
  auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
      btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  proxy->stage = m_stageCurrent;
  proxy->m_uniqueId = ++m_gid;
  btDbvtNode* leaf = NewNode(m_sets[0]);
  leaf->volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  leaf->parent = nullptr;
  leaf->data = proxy;
  leaf->childs[1] = nullptr;
  proxy->leaf = leaf;
  Link(*proxy, m_stageRoots[m_stageCurrent]);
  waiting_.push_back(leaf);
  return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  Refit();  // the box's parent may be among those to refit, and goes with it
  if (!Waits(*proxy)) return btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
  proxy->leaf->data = nullptr;  // its leaf goes at the next join
  Unlink(*proxy, m_stageRoots[proxy->stage]);
  m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
  btAlignedFree(proxy);
  m_needcleanup = true;
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
  JoinWaiting();
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                         const btVector3& aabbMin, const btVector3& aabbMax) {
  JoinWaiting();
  btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  JoinWaiting();
  btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  JoinWaiting();
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void Broadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  // Joining changes no answer the broadphase gives, only where it keeps the boxes.
  const_cast<Broadphase*>(this)->JoinWaiting();
  btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
}

void Broadphase::resetPool(btDispatcher* dispatcher) {
  JoinWaiting();
  btDbvtBroadphase::resetPool(dispatcher);
}

void Broadphase::Shift(btDbvtProxy& proxy, const btDbvtVolume& box) {
  if (Waits(proxy)) JoinWaiting();  // a box joined since the last read moves in the tree
  btDbvtNode* leaf = proxy.leaf;
  if (leaf->parent && Intersect(leaf->volume, box)) {
    leaf->volume = box;
    refit_.push_back(leaf->parent);
    return;
  }
  Refit();
  btDbvtVolume moved = box;
  m_sets[0].update(leaf, moved);
}

// Round by round up the tree: the nodes of a round are independent, so each
// is asked for several nodes ahead, and a crowd's chains wait on memory
// together rather than one after another. Every node of the tree is the
// merge of its children before and after, so the order changes no box.
void Broadphase::Refit() {
  constexpr std::size_t kAhead = 8;
  while (!refit_.empty()) {
    const std::size_t count = refit_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (i + 2 * kAhead < count) {
        const char* ahead = reinterpret_cast<const char*>(refit_[i + 2 * kAhead]);
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + sizeof(btDbvtNode) - 1);
      }
      if (i + kAhead < count) {
        const btDbvtNode* ahead = refit_[i + kAhead];
        __builtin_prefetch(ahead->childs[0]);
        __builtin_prefetch(ahead->childs[1]);
      }
      btDbvtNode* node = refit_[i];
      const btDbvtVolume was = node->volume;
      Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
      if (node->parent && NotEqual(was, node->volume)) refitNext_.push_back(node->parent);
    }
    refit_.clear();
    refit_.swap(refitNext_);
  }
}

void Broadphase::JoinWaiting() {
  Refit();
  if (waiting_.empty()) return;
  btDbvt& tree = m_sets[0];
  std::size_t live = 0;
  for (btDbvtNode* leaf : waiting_) {
    if (leaf->data)
      waiting_[live++] = leaf;
    else
      btAlignedFree(leaf);
  }
  waiting_.resize(live);
  if (live >= kFewestBuilt && 4 * live >= std::size_t(tree.m_leaves))
    Rebuild();
  else
    for (btDbvtNode* leaf : waiting_) InsertLeaf(tree, leaf);
  waiting_.clear();
}

void Broadphase::Rebuild() {
  btDbvt& tree = m_sets[0];
  entries_.clear();
  inner_.clear();
  if (tree.m_root) stack_.push_back(tree.m_root);
  while (!stack_.empty()) {
    btDbvtNode* node = stack_.back();
    stack_.pop_back();
    if (node->isleaf()) {
      entries_.push_back({node->volume.Center(), node});
    } else {
      inner_.push_back(node);
      stack_.push_back(node->childs[1]);
      stack_.push_back(node->childs[0]);
    }
  }
  for (btDbvtNode* leaf : waiting_) entries_.push_back({leaf->volume.Center(), leaf});
  while (inner_.size() + 1 < entries_.size()) inner_.push_back(NewNode(tree));
  tree.m_root = Build(0, entries_.size(), nullptr);
  tree.m_leaves = int(entries_.size());
}

// Halves at the median along the longest side of the boxes' centres: as deep
// as the count's logarithm, each level a pass over contiguous entries.
btDbvtNode* Broadphase::Build(std::size_t from, std::size_t to, btDbvtNode* parent) {
  if (to - from == 1) {
    btDbvtNode* leaf = entries_[from].leaf;
    leaf->parent = parent;
    return leaf;
  }
  btVector3 lo = entries_[from].center, hi = lo;
  for (std::size_t i = from + 1; i < to; ++i) {
    lo.setMin(entries_[i].center);
    hi.setMax(entries_[i].center);
  }
  const int axis = (hi - lo).maxAxis();
  const std::size_t mid = from + (to - from) / 2;
  const auto first = entries_.begin();
  std::nth_element(first + std::ptrdiff_t(from), first + std::ptrdiff_t(mid), first + std::ptrdiff_t(to),
                   [axis](const Entry& a, const Entry& b) { return a.center[axis] < b.center[axis]; });
  btDbvtNode* node = inner_.back();
  inner_.pop_back();
  node->parent = parent;
  node->childs[0] = Build(from, mid, node);
  node->childs[1] = Build(mid, to, node);
  Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
  return node;
}

}  // namespace engine::physics_detail
