#pragma once
// Bullet's box tree, joined in bulk; not for use outside platform/physics.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <vector>

namespace engine::physics_detail {

// Bullet's broadphase, but a box that joins without a search (a kinematic
// part, a still collider: see PhysicsWorld::InsertBody) waits beside the tree
// until anything reads or changes the tree. Put in one at a time, a level's
// crowd makes the tree as deep as its rows are many, and each part walks all
// of it; a large batch is built into a balanced tree with the boxes already
// there instead, and a few are put in one by one, as Bullet does.
//
// A box moved without a search (Shift) keeps its place in the tree while it
// stays beside its old place; the boxes above it are refit together at the
// next read, many chains at once, rather than each leaf taken out and walked
// down from the root again.
class Broadphase : public btDbvtBroadphase {
 public:
  Broadphase();
  ~Broadphase() override;
  Broadphase(const Broadphase&) = delete;
  Broadphase& operator=(const Broadphase&) = delete;

  // Puts the waiting boxes in the tree, after the shifted ones are settled.
  void JoinWaiting();
  // Moves a box among the moving ones (not filed with those at rest), its
  // pairs left to the caller to find.
  void Shift(btDbvtProxy& proxy, const btDbvtVolume& box);
  // Whether the box has yet to go into the tree.
  bool Waits(const btDbvtProxy& proxy) const {
    return proxy.leaf && !proxy.leaf->parent && proxy.leaf != m_sets[0].m_root && proxy.stage != STAGECOUNT;
  }

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void resetPool(btDispatcher* dispatcher) override;

 private:
  struct Entry {
    btVector3 center;
    btDbvtNode* leaf;
  };
  void Refit();
  void Rebuild();
  btDbvtNode* Build(std::size_t from, std::size_t to, btDbvtNode* parent);

  // Nodes whose boxes are refit at the next read, the parents of shifted
  // leaves first, then their parents in turn while the boxes keep changing.
  std::vector<btDbvtNode*> refit_, refitNext_;
  std::vector<btDbvtNode*> waiting_;  // leaves made for boxes not yet in the tree; a removed box's has no data
  // A rebuild's storage, kept from one to the next.
  std::vector<Entry> entries_;
  std::vector<btDbvtNode*> inner_;
  std::vector<btDbvtNode*> stack_;
};

}  // namespace engine::physics_detail
