#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefetch.h"
#include "platform/core/World.h"
#include "platform/physics/BodyPool.h"
#include "platform/physics/Broadphase.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {

// What a Bullet object stands for, kept in its user index.
enum ObjectFlag : int {
  kFlagBody = 1,        // a Rigidbody's body; the user pointer is the Rigidbody
  kFlagDynamic = 2,     // moved by the physics step
  kFlagMoves = 4,       // moves at all (a body, a controller, a collider hanging on a body)
  kFlagTrigger = 8,
  kFlagController = 16,
};

// A touch closer than this counts as contact, as a game engine's default contact offset.
constexpr float kContactOffset = 0.01f;
// The largest ray Bullet is asked to cast: far beyond any arena, short enough to stay precise.
constexpr float kLongestRay = 1e5f;

int ObjectFlags(const btCollisionObject* o) { return o->getUserIndex(); }
std::uint32_t IdOf(const btCollisionObject* o) { return static_cast<std::uint32_t>(o->getUserIndex2()); }
int OwnerOf(const btCollisionObject* o) { return o->getUserIndex3(); }

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  return a < b ? (std::uint64_t(a) << 32) | b : (std::uint64_t(b) << 32) | a;
}

bool LayersMeet(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
  return (a->m_collisionFilterGroup & b->m_collisionFilterMask) && (b->m_collisionFilterGroup & a->m_collisionFilterMask);
}

// Which pairs the step looks at: layers that collide, never two parts of one
// body, and of two things the step does not move only a trigger meeting
// something that moves.
bool MayMeet(const btCollisionObject* a, const btCollisionObject* b) {
  if (OwnerOf(a) == OwnerOf(b)) return false;
  const int fa = ObjectFlags(a), fb = ObjectFlags(b);
  if ((fa | fb) & kFlagDynamic) return true;
  return ((fa | fb) & kFlagTrigger) && ((fa | fb) & kFlagMoves);
}

struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!LayersMeet(p0, p1)) return false;
    return MayMeet(static_cast<const btCollisionObject*>(p0->m_clientObject),
                   static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
};

// Ray results: the nearest, or all of them.
struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(std::uint32_t mask, bool hitTriggers, std::vector<btCollisionWorld::LocalRayResult>* all)
      : mask_(mask), hitTriggers_(hitTriggers), all_(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask_)) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return hitTriggers_ || !(ObjectFlags(o) & kFlagTrigger);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (all_) {
      all_->push_back(r);
      all_->back().m_hitNormalLocal = n;
      all_->back().m_localShapeInfo = nullptr;
      children.push_back(child);
      return m_closestHitFraction;
    }
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = n;
    childIndex = child;
    return r.m_hitFraction;
  }

  std::uint32_t mask_;
  bool hitTriggers_;
  std::vector<btCollisionWorld::LocalRayResult>* all_;
  std::vector<int> children;
  btVector3 normal{0, 0, 0};
  int childIndex = -1;
};

// A swept shape's first solid hit while moving into it.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const btCollisionObject* self, std::uint32_t mask, btVector3 motion)
      : self_(self), mask_(mask), motion_(motion) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self_ || !(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask_)) return false;
    if (ObjectFlags(o) & kFlagTrigger) return false;
    return OwnerOf(o) != OwnerOf(self_);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Moving away is no hit, nor is sliding along a surface it already touches; grazing one on the way is.
    const btScalar along = n.dot(motion_);
    if (along > 0 || (r.m_hitFraction <= 0 && along >= -1e-6f * motion_.length())) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    hit = r.m_hitCollisionObject;
    normal = n;
    point = r.m_hitPointLocal;
    if (!normalInWorldSpace) point = r.m_hitCollisionObject->getWorldTransform() * r.m_hitPointLocal;
    return r.m_hitFraction;
  }

  const btCollisionObject* self_;
  std::uint32_t mask_;
  btVector3 motion_;
  const btCollisionObject* hit = nullptr;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
};

// A kinematic body moves a little at every step (a walking zombie's limbs).
// Its broadphase box is kept this much looser than the body, so that it is
// moved in the tree once in many steps rather than at every one. Looser boxes
// find pairs sooner, which reorders the solver's contacts: the step's results
// would change in their last bits.
constexpr float kKinematicSlack = 0.1f;
// Up to this many things a kinematic body can meet (dynamic bodies and
// triggers), a moved kinematic box is checked against each of them instead of
// searching the whole tree, where the crowd's other kinematic parts would be
// found only to be turned away.
constexpr std::size_t kMostMoversChecked = 256;

// Exactly, not within a tolerance: a small move or turn by game code (the
// last steps of a smooth turn) is still a move, and the pull must not undo it.
// Brings every cache line of an object in ahead of its use.
// A Bullet body's placements, flags, shape and broadphase handle: what the push reads and writes.
constexpr std::size_t kBodyLinesPushed = 256;

bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Scaled to nothing (a part or a bill shrunk away): its colliders are points
// that touch nothing. Bullet would keep such a body awake for ever, jittering
// on whatever it lies on, its inertia next to nothing.
bool Vanished(Vector3 s) { return s.x == 0.f && s.y == 0.f && s.z == 0.f; }

inline bool SameScale(Vector3 a, Vector3 b) {
  if (a.x == b.x && a.y == b.y && a.z == b.z) return true;  // as nearly always, at once
  return std::fabs(a.x - b.x) <= 1e-6f && std::fabs(a.y - b.y) <= 1e-6f && std::fabs(a.z - b.z) <= 1e-6f &&
         Vanished(a) == Vanished(b);
}

// Bullet fills its contact pools when the world is made, and a scene load
// pays for every page of them: a quarter of its default is plenty for an
// arena, and Bullet takes more from the heap when a scene needs them.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

}  // namespace

// Bullet finds a body it removes by walking every moving body: taking a
// crowd's bodies out (a level's end) would cost the square of the crowd.
// Each body here is a Rigidbody's, which keeps its place in that list.
// Kinematic bodies stay out of the list: each of the step's passes over it
// (gravity, motion, activation, forces) passes them by untouched.
//
// A crowd's kinematic parts cost the step two passes of their own: their
// velocities and their broadphase boxes. The push does both while it has
// each part in hand (PushTransforms): a part's velocity is worked out only
// when something reads it (Rigidbody::SettleVelocity), and its box is kept
// as Bullet's update would leave it (StageKinematic), so the step's box pass
// skips the parts, marked in a list beside Bullet's list of objects.
//
// Bullet's islands pass over every object twice a step, writing the same
// marks into each kinematic part step after step: at 1,000 zombies a fetch
// of every part from memory for nothing. Its own passes (Islands) skip the
// parts, whose marks are put as the passes would leave them once, when they
// join or turn kinematic.
class PhysicsWorld::BulletWorld : public btDiscreteDynamicsWorld {
 public:
  BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), islands_(pushed_) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = &islands_;
    m_ownsIslandManager = false;
  }
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  using btDiscreteDynamicsWorld::addRigidBody;
  void addRigidBody(btRigidBody* body, int group, int mask) override {
    const int before = m_nonStaticRigidBodies.size();
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (m_nonStaticRigidBodies.size() == before) return;
    if (body->isKinematicObject())
      m_nonStaticRigidBodies.pop_back();
    else
      SlotOf(*body) = before;
  }
  void removeRigidBody(btRigidBody* body) override {
    Unlist(*body);
    Forget(*body);
    btCollisionWorld::removeCollisionObject(body);
  }
  // A body turned kinematic where it stands leaves the list of moving bodies.
  void Unlist(btRigidBody& body) {
    int& slot = SlotOf(body);
    if (slot < 0) return;  // kinematic: never listed
    btAlignedObjectArray<btRigidBody*>& list = m_nonStaticRigidBodies;
    if (slot < list.size() && list[slot] == &body) {
      const int last = list.size() - 1;
      if (slot != last) {
        list[slot] = list[last];
        SlotOf(*list[slot]) = slot;
      }
      list.pop_back();
    } else {
      list.remove(&body);
    }
    slot = -1;
  }
  void addCollisionObject(btCollisionObject* object, int group, int mask) override {
    const int before = m_collisionObjects.size();
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    if (m_collisionObjects.size() == before) return;
    // Grown ahead of Bullet's own list, so that it takes from the heap less often.
    if (pushed_.capacity() < std::size_t(m_collisionObjects.capacity()))
      pushed_.reserve(std::max<std::size_t>(1024, 2 * std::size_t(m_collisionObjects.capacity())));
    pushed_.push_back(PushKeepsBox(*object));
    if (pushed_.back()) Islands::Leave(*object);
  }
  void removeCollisionObject(btCollisionObject* object) override {
    if (btRigidBody* body = btRigidBody::upcast(object)) return removeRigidBody(body);
    Forget(*object);
    btCollisionWorld::removeCollisionObject(object);
  }

  // After a body turns kinematic or back in place.
  void Remark(const btCollisionObject& object) {
    const int i = object.getWorldArrayIndex();
    if (i < 0 || i >= m_collisionObjects.size() || m_collisionObjects[i] != &object) return;
    pushed_[i] = PushKeepsBox(object);
    if (pushed_[i]) Islands::Leave(const_cast<btCollisionObject&>(object));
  }
  // A part whose box the push left to the step, this step only.
  void LeaveToStep(const btCollisionObject& object) {
    const int i = object.getWorldArrayIndex();
    if (i < 0 || i >= m_collisionObjects.size() || !pushed_[i]) return;
    pushed_[i] = 0;
    leftToStep_.push_back(&object);
  }
  void TakeBack() {
    for (const btCollisionObject* o : leftToStep_) Remark(*o);
    leftToStep_.clear();
  }

 protected:
  void updateAabbs() override {
    for (int i = 0, n = m_collisionObjects.size(); i < n; ++i) {
      if (pushed_[i]) continue;
      btCollisionObject* o = m_collisionObjects[i];
      if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
    }
  }
  // Every rigid body here is a Rigidbody's, its velocity left to be read.
  void saveKinematicState(btScalar) override {}
  // Bullet predicts every moving body's next placement, asleep or not. A body
  // asleep at rest predicts the same placement step after step: made once,
  // it is kept until the body wakes or is moved (Rigidbody::restPredicted_).
  void predictUnconstraintMotion(btScalar dt) override {
    for (int i = 0, n = m_nonStaticRigidBodies.size(); i < n; ++i) {
      btRigidBody& body = *m_nonStaticRigidBodies[i];
      if (body.isStaticOrKinematicObject()) continue;
      Rigidbody& rb = *static_cast<Rigidbody*>(body.getUserPointer());
      const bool resting = !body.isActive() && Still(body.getLinearVelocity()) && Still(body.getAngularVelocity());
      if (resting && rb.restPredicted_) continue;
      body.applyDamping(dt);
      body.predictIntegratedTransform(dt, body.getInterpolationWorldTransform());
      rb.restPredicted_ = resting;
    }
  }
  // The solver reads the velocities of the kinematic bodies in contact.
  void solveConstraints(btContactSolverInfo& info) override {
    for (int i = 0, n = m_dispatcher1->getNumManifolds(); i < n; ++i) {
      const btPersistentManifold* m = m_dispatcher1->getManifoldByIndexInternal(i);
      Settle(*m->getBody0());
      Settle(*m->getBody1());
    }
    for (int i = 0, n = m_constraints.size(); i < n; ++i) {
      Settle(m_constraints[i]->getRigidBodyA());
      Settle(m_constraints[i]->getRigidBodyB());
    }
    btDiscreteDynamicsWorld::solveConstraints(info);
  }

 private:
  // Bullet's two passes, the same but for the parts the push keeps, which
  // hold what the passes write into a kinematic object.
  class Islands : public btSimulationIslandManager {
   public:
    explicit Islands(const std::vector<std::uint8_t>& skipped) : skipped_(skipped) {}
    static void Leave(btCollisionObject& o) {
      o.setIslandTag(-1);
      o.setCompanionId(-2);
      o.setHitFraction(1);
    }
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
      btCollisionObjectArray& objects = world->getCollisionObjectArray();
      int index = 0;
      for (int i = 0, n = objects.size(); i < n; ++i) {
        if (skipped_[std::size_t(i)]) continue;
        btCollisionObject* o = objects[i];
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(1);
      }
      initUnionFind(index);
      findUnions(dispatcher, world);
    }
    void storeIslandActivationState(btCollisionWorld* world) override {
      btCollisionObjectArray& objects = world->getCollisionObjectArray();
      int index = 0;
      for (int i = 0, n = objects.size(); i < n; ++i) {
        if (skipped_[std::size_t(i)]) continue;
        btCollisionObject* o = objects[i];
        if (!o->isStaticOrKinematicObject()) {
          o->setIslandTag(getUnionFind().find(index));
          getUnionFind().getElement(index).m_sz = i;  // where the island's body lies in the world's objects
          o->setCompanionId(-1);
          ++index;
        } else {
          o->setIslandTag(-1);
          o->setCompanionId(-2);
        }
      }
    }

   private:
    const std::vector<std::uint8_t>& skipped_;
  };

  static int& SlotOf(btRigidBody& body) { return static_cast<Rigidbody*>(body.getUserPointer())->bulletSlot_; }
  // Zero to the bit, as Bullet leaves a sleeping body's velocity.
  static bool Still(const btVector3& v) {
    static constexpr float kZero[3] = {0.f, 0.f, 0.f};
    return std::memcmp(v.m_floats, kZero, sizeof kZero) == 0;
  }
  static bool PushKeepsBox(const btCollisionObject& o) {
    return (ObjectFlags(&o) & kFlagBody) && o.isKinematicObject();
  }
  static void Settle(const btCollisionObject& o) {
    if (ObjectFlags(&o) & kFlagBody) static_cast<const Rigidbody*>(o.getUserPointer())->SettleVelocity();
  }
  // Bullet takes an object out by moving its last one into its place.
  void Forget(const btCollisionObject& object) {
    int i = object.getWorldArrayIndex();
    if (i < 0 || i >= m_collisionObjects.size() || m_collisionObjects[i] != &object)
      i = m_collisionObjects.findLinearSearch(const_cast<btCollisionObject*>(&object));
    if (i >= m_collisionObjects.size()) return;
    pushed_[std::size_t(i)] = pushed_.back();
    pushed_.pop_back();
  }

  std::vector<std::uint8_t> pushed_;  // beside each of Bullet's objects: a kinematic part, its box kept by the push
  Islands islands_;
  std::vector<const btCollisionObject*> leftToStep_ = [] {
    std::vector<const btCollisionObject*> room;
    room.reserve(64);  // a few at most, a step: a body turned kinematic where it slept
    return room;
  }();
};

struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  Broadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  PairFilter filter;
  BulletWorld world{&dispatcher, &broadphase, &solver, &config};
  // Only moving things have their boxes refreshed by the step: still and
  // sleeping ones moved by game code are refreshed as they are pushed.
  Bullet() { world.setForceUpdateAllAabbs(false); }
};

struct PhysicsWorld::Loose {
  btBroadphaseProxy* proxy;
  btDbvtVolume box;  // its loosened box, kept with it for the check against the movers
};

struct PhysicsWorld::Touch {
  std::uint64_t key;
  const btCollisionObject* a;
  const btCollisionObject* b;
  int childA, childB;
  btVector3 point;
  btVector3 normalOnB;  // from b towards a
};

struct PhysicsWorld::Event {
  ObjectId a, b;  // colliders
  bool trigger;
  Vector3 point, normalOnB, velocityA, velocityB;
};

PhysicsWorld::PhysicsWorld(World& world)
    : System(world), bodyPool_(std::make_shared<BodyPool>()), bullet_(std::make_unique<Bullet>()) {
  bullet_->world.setGravity(ToBt(gravity_));
  bullet_->world.getPairCache()->setOverlapFilterCallback(&bullet_->filter);
  // The layer sweeps continuous bodies itself (SweepContinuous): Bullet's own
  // pass lets a fast small body through a thin one's edges.
  bullet_->world.getDispatchInfo().m_useContinuous = false;
  matrix_.fill(0xFFFFFFFFu);
  layerNames_[0] = "Default";
  layerNames_[1] = "TransparentFX";
  layerNames_[2] = "Ignore Raycast";
  layerNames_[4] = "Water";
  layerNames_[5] = "UI";
  // A step's touches and events kept from one step to the next: room for a
  // busy arena from the start, so none grows in play.
  touches_.reserve(256);
  touching_.reserve(256);
  touchingNow_.reserve(256);
  events_.reserve(256);
  delivering_.reserve(256);
  receivers_.reserve(16);
  // Spare shapes, made now, that a size met in play is remade from (Intern):
  // bodies shrinking together (bills, parts that came off) then allocate nothing.
  for (int i = 0; i < 32; ++i) {
    const float spare = -1.f - float(i);  // no real size: never found, only remade
    shapes_[{1, spare, spare, spare}] = std::shared_ptr<btCollisionShape>(new btBoxShape({1, 1, 1}));
    shapes_[{2, spare, 0, 0}] = std::shared_ptr<btCollisionShape>(new btSphereShape(1));
  }
  shapesPruneAt_ = std::max(shapesPruneAt_, 2 * shapes_.size());
}

PhysicsWorld::~PhysicsWorld() {
  // Components outliving the service (they should not) must not reach back into it.
  for (Rigidbody* rb : std::vector<Rigidbody*>(bodies_)) RemoveRigidbody(*rb);
  for (Collider* c : std::vector<Collider*>(standalone_)) RemoveCollider(*c);
}

// ---- layers -------------------------------------------------------------

const std::string& PhysicsWorld::LayerToName(int layer) const {
  static const std::string kNone;
  return layer >= 0 && layer < 32 ? layerNames_[layer] : kNone;
}

int PhysicsWorld::NameToLayer(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (layerNames_[i] == name) return i;
  return -1;
}

void PhysicsWorld::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer > 31) {
    Log::Error("Physics: no layer " + std::to_string(layer) + " (layers are 0 to 31)");
    return;
  }
  layerNames_[layer] = std::move(name);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !((matrix_[a] >> b) & 1u);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("Physics: IgnoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
               ") names no layer (layers are 0 to 31)");
    return;
  }
  if (GetIgnoreLayerCollision(a, b) == ignore) return;
  if (ignore) {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  } else {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  }
  // Bullet keeps pairs it already found: objects on the two layers go out and back in with their new masks.
  for (Rigidbody* rb : bodies_)
    if (rb->layer_ == a || rb->layer_ == b) {
      ExtractBody(*rb);
      InsertBody(*rb);
    }
  for (Collider* c : std::vector<Collider*>(standalone_))
    if (c->layer_ == a || c->layer_ == b) {
      auto& w = bullet_->world;
      w.removeCollisionObject(c->object_.get());
      w.addCollisionObject(c->object_.get(), int(1u << c->layer_), int(matrix_[c->layer_]));
    }
}

bool PhysicsWorld::LoadLayerSettings(const std::filesystem::path& file) {
  const std::string where = "Physics layer settings " + file.string();
  std::ifstream in(file);
  if (!in) {
    Log::Error(where + ": cannot be read");
    return false;
  }
  std::array<std::string, 32> names = layerNames_;
  std::vector<std::pair<int, int>> ignored;
  try {
    const nlohmann::json doc = nlohmann::json::parse(in);
    if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
    if (doc.contains("layers")) {
      const auto& layers = doc.at("layers");
      if (!layers.is_object()) throw std::runtime_error("\"layers\" is not an object of index to name");
      for (const auto& [key, value] : layers.items()) {
        std::size_t used = 0;
        int index = -1;
        try {
          index = std::stoi(key, &used);
        } catch (const std::exception&) {
        }
        if (used != key.size() || index < 0 || index > 31)
          throw std::runtime_error("\"layers\" key \"" + key + "\" is not a layer index 0 to 31");
        if (!value.is_string()) throw std::runtime_error("\"layers\" entry \"" + key + "\" is not a name");
        names[index] = value.get<std::string>();
      }
    }
    auto layerOf = [&names](const nlohmann::json& v) {
      if (v.is_string())
        for (int i = 0; i < 32; ++i)
          if (!names[i].empty() && names[i] == v.get<std::string>()) return i;
      if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < 32) return v.get<int>();
      throw std::runtime_error("\"ignoreCollisions\" names no layer: " + v.dump());
    };
    if (doc.contains("ignoreCollisions")) {
      const auto& pairs = doc.at("ignoreCollisions");
      if (!pairs.is_array()) throw std::runtime_error("\"ignoreCollisions\" is not a list of pairs");
      for (const auto& pair : pairs) {
        if (!pair.is_array() || pair.size() != 2)
          throw std::runtime_error("\"ignoreCollisions\" entry " + pair.dump() + " is not a pair");
        ignored.emplace_back(layerOf(pair[0]), layerOf(pair[1]));
      }
    }
  } catch (const std::exception& e) {
    Log::Error(where + ": " + e.what() + "; layers left as they were");
    return false;
  }
  layerNames_ = names;
  for (auto [a, b] : ignored) IgnoreLayerCollision(a, b, true);
  return true;
}

LayerMask LayerMask::GetMask(const PhysicsWorld& physics, std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (std::string_view name : names) {
    const int layer = physics.NameToLayer(name);
    if (layer < 0)
      Log::Warning("LayerMask::GetMask: no layer is named \"" + std::string(name) + "\"");
    else
      mask.value |= 1u << layer;
  }
  return mask;
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
  gravity_ = gravity;
  bullet_->world.setGravity(ToBt(gravity));
  for (Rigidbody* rb : bodies_) {
    if (rb->useGravity_ && !rb->isKinematic_) {
      rb->body_->setGravity(ToBt(gravity));
      rb->body_->activate(true);
    }
  }
}

// ---- membership ---------------------------------------------------------

unsigned PhysicsWorld::FlagsOf(const Rigidbody& rb) const {
  return kFlagBody | kFlagMoves | (rb.isKinematic_ ? 0 : kFlagDynamic);
}

unsigned PhysicsWorld::FlagsOf(const Collider& c) const {
  unsigned f = 0;
  if (c.isTrigger_) f |= kFlagTrigger;
  if (c.isController()) f |= kFlagController | kFlagMoves;
  if (c.owner_) f |= kFlagMoves;
  return f;
}

void PhysicsWorld::SetUpBody(Rigidbody& rb) {
  btRigidBody& body = *rb.body_;
  rb.restPredicted_ = false;
  body.setUserIndex(int(FlagsOf(rb)));
  body.setUserIndex2(int(rb.physicsId_));
  body.setUserIndex3(int(rb.physicsId_));
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  bullet_->world.Remark(body);
  body.setFlags(rb.useGravity_ ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (!rb.useGravity_) body.setGravity(btVector3(0, 0, 0));
  if (rb.isKinematic_) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else if (Vanished(rb.builtScale_)) {
    // With nothing left to touch or to see, it rests where it vanished and costs the step nothing.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(ISLAND_SLEEPING);
  } else {
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.f);
  }
  rb.ApplyDamping(world().time().fixedDeltaTime());
}

void PhysicsWorld::InsertBody(Rigidbody& rb) {
  SetUpBody(rb);
  btRigidBody& body = *rb.body_;
  const bool shapeless = rb.colliders_.empty() || rb.body_->getCollisionShape() == rb.emptyShape_.get();
  const std::uint32_t mask = shapeless ? 0u : matrix_[rb.layer_];
  // A kinematic body meets only dynamic bodies and triggers: rather than
  // search the tree, where a crowd's other parts would be found only to be
  // turned away, it is checked against them at the next push.
  btDbvtBroadphase& bp = bullet_->broadphase;
  const bool direct = rb.isKinematic_ && lastMoverCount_ <= kMostMoversChecked && !bp.m_deferedcollide;
  bp.m_deferedcollide = direct;
  bullet_->world.addRigidBody(&body, int(1u << rb.layer_), int(mask));
  bp.m_deferedcollide = false;
  if (direct && body.getBroadphaseHandle() && rb.meetSlot_ < 0) {
    rb.meetSlot_ = int(inserted_.size());
    inserted_.push_back(&rb);
  }
}

void PhysicsWorld::ExtractBody(Rigidbody& rb) {
  rb.SettleVelocity();
  if (rb.meetSlot_ >= 0) {
    inserted_[std::size_t(rb.meetSlot_)] = nullptr;
    rb.meetSlot_ = -1;
  }
  if (!rb.body_->getBroadphaseHandle()) return;
  bullet_->world.removeRigidBody(rb.body_.get());
}

void PhysicsWorld::RebuildBody(Rigidbody& rb, Vector3 scale) {
  // Called with the body out of the Bullet world, so old shapes can go.
  rb.SettleVelocity();
  const Vector3 size = Abs(scale);
  rb.builtScale_ = scale;
  rb.compound_.reset();
  rb.offset_ = Vector3::zero();
  rb.innerRadius_ = 0.f;
  btCollisionShape* shape = rb.emptyShape_.get();
  float inner = std::numeric_limits<float>::max();
  for (Collider* c : rb.colliders_) {
    c->shape_ = Intern(*c, size);
    c->builtScale_ = scale;
    inner = std::min(inner, c->InnerRadius(size));
  }
  if (Vanished(size)) {
    // Keeps the empty shape: it moves on as a body without colliders does.
  } else if (rb.colliders_.size() == 1) {
    shape = rb.colliders_[0]->shape_.get();
    rb.offset_ = Vector3::Scale(rb.colliders_[0]->center_, scale);
  } else if (rb.colliders_.size() > 1) {
    rb.compound_ = std::make_unique<btCompoundShape>(false, int(rb.colliders_.size()));
    for (Collider* c : rb.colliders_)
      rb.compound_->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(c->center_, scale))),
                                  c->shape_.get());
    shape = rb.compound_.get();
  }
  if (!rb.colliders_.empty()) rb.innerRadius_ = inner;
  if (!shape->isConvex() && rb.innerRadius_ > 0.f)
    rb.sweepSphere_ = std::make_unique<btSphereShape>(rb.innerRadius_);
  else
    rb.sweepSphere_.reset();
  rb.body_->setCollisionShape(shape);
  rb.ApplyMassProperties();
  Vector3 p, s;
  Quaternion q;
  WorldPose(rb.transform(), p, q, s);
  const btTransform pose = Compose(p, q, rb.offset_);
  rb.body_->setWorldTransform(pose);
  rb.body_->setInterpolationWorldTransform(pose);
  rb.restPredicted_ = false;
  rb.syncedPosition_ = p;
  rb.syncedRotation_ = q;
}

void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
  if (rb.physics_) return;
  rb.Body();
  GameObject& go = rb.gameObject();
  rb.physics_ = this;
  if (!rb.physicsId_) rb.physicsId_ = NextId();
  rb.slot_ = int(bodies_.size());
  bodies_.push_back(&rb);
  dynamic_.push_back(!rb.isKinematic_);
  rb.layer_ = go.layer();
  rb.colliders_.clear();
  go.GetComponents(found_);
  for (Collider* c : found_) {
    if (!c->physics_ || c->isTrigger_ || c->isController() || c->body_) continue;
    RemoveStandalone(*c);
    c->body_ = &rb;
    rb.colliders_.push_back(c);
  }
  if (!waiting_.empty()) std::erase_if(waiting_, [](const Collider* c) { return c->body_ != nullptr; });
  RebuildBody(rb, rb.transform().lossyScale());
  InsertBody(rb);
  RefreshOwners(go);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb) {
  if (!rb.physics_) return;
  WakeTouching(*rb.body_);
  ExtractBody(rb);
  Rigidbody* last = bodies_.back();
  bodies_[rb.slot_] = last;
  dynamic_[std::size_t(rb.slot_)] = dynamic_.back();
  dynamic_.pop_back();
  last->slot_ = rb.slot_;
  bodies_.pop_back();
  rb.slot_ = -1;
  rb.physics_ = nullptr;
  // Copied out, so the body keeps its list's storage for its next enable (a pooled clone's).
  std::vector<Collider*>& freed = freed_;
  freed.assign(rb.colliders_.begin(), rb.colliders_.end());
  rb.colliders_.clear();
  for (Collider* c : freed) {
    c->body_ = nullptr;
    if (c->physics_) AddStandalone(*c);  // still enabled: it stands alone now
  }
  rb.body_->setCollisionShape(rb.emptyShape_.get());
  rb.compound_.reset();
  if (!rb.gameObject().destroying()) RefreshOwners(rb.gameObject());
}

void PhysicsWorld::RefreshOwners(GameObject& root) {
  root.GetComponentsInChildren(found_, true);
  for (Collider* c : found_) {
    if (!c->physics_ || c->slot_ < 0) continue;
    Rigidbody* owner = nullptr;
    for (const Transform* t = &c->transform(); t && !owner; t = t->parent())
      if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->physics_) owner = rb;
    if (owner == c->owner_) continue;
    RemoveStandalone(*c);
    AddStandalone(*c);
  }
}

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.physics_) return;
  c.physics_ = this;
  if (!c.physicsId_) c.physicsId_ = NextId();
  Rigidbody* rb = (c.isTrigger_ || c.isController()) ? nullptr : c.gameObject().GetComponent<Rigidbody>();
  if (rb && rb->physics_) {
    ExtractBody(*rb);
    c.body_ = rb;
    rb->colliders_.push_back(&c);
    RebuildBody(*rb, rb->transform().lossyScale());
    InsertBody(*rb);
  } else if (rb && rb->isActiveAndEnabled() && !rb->destroying()) {
    waiting_.push_back(&c);
  } else {
    AddStandalone(c);
  }
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (!c.physics_) return;
  if (Rigidbody* rb = c.body_) {
    WakeTouching(*rb->body_);
    ExtractBody(*rb);
    std::erase(rb->colliders_, &c);
    c.body_ = nullptr;
    RebuildBody(*rb, rb->transform().lossyScale());
    InsertBody(*rb);
  } else {
    RemoveStandalone(c);
    if (!waiting_.empty()) std::erase(waiting_, &c);
  }
  c.shape_.reset();
  c.physics_ = nullptr;
}

void PhysicsWorld::ColliderChanged(Collider& c) {
  if (!c.physics_) return;
  RemoveCollider(c);
  AddCollider(c);
}

void PhysicsWorld::KinematicChanged(Rigidbody& rb) {
  rb.SettleVelocity();
  if (rb.slot_ >= 0) dynamic_[std::size_t(rb.slot_)] = !rb.isKinematic_;
  if (rb.isKinematic_ && rb.body_->getBroadphaseHandle()) {
    // Made kinematic where it stands: taking it out of Bullet's world walks
    // every body and every pair, and a level's load makes a crowd's parts
    // kinematic one by one. The pairs it may no longer have go at the next push.
    rb.ApplyMassProperties();
    SetUpBody(rb);
    bullet_->world.Unlist(*rb.body_);
    // The step clears what it was pushed with; out of the list, the step no longer reaches it.
    rb.body_->clearForces();
    prunePairs_ = true;
  } else {
    ExtractBody(rb);
    rb.ApplyMassProperties();
    InsertBody(rb);
  }
  // Colliders hanging below the body change between moving and still with it.
  rb.gameObject().GetComponentsInChildren(found_, true);
  for (Collider* c : found_)
    if (c->slot_ >= 0 && c->owner_ == &rb) c->object_->setUserIndex(int(FlagsOf(*c)));
}

void PhysicsWorld::BodyPropertiesChanged(Rigidbody& rb) {
  ExtractBody(rb);
  InsertBody(rb);
}

void PhysicsWorld::BuildStandalone(Collider& c, Vector3 scale) {
  c.builtScale_ = scale;
  c.shape_ = Intern(c, Abs(scale));
  if (!c.object_) c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object_;
  o.setCollisionShape(c.shape_.get());
  o.setUserPointer(&c);
  o.setUserIndex(int(FlagsOf(c)));
  o.setUserIndex2(int(c.physicsId_));
  o.setUserIndex3(int(c.owner_ ? c.owner_->physicsId_ : c.physicsId_));
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.owner_ || c.isController()) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
  if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.setFriction(0.6f);
  o.setRestitution(0.f);
  // Still things sleep, so sleeping bodies resting on them cost nothing.
  o.forceActivationState((c.owner_ || c.isController()) ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  Vector3 p, s;
  Quaternion q;
  WorldPose(c.transform(), p, q, s);
  PlaceStandalone(c, p, q, scale);
  o.setInterpolationWorldTransform(o.getWorldTransform());
}

void PhysicsWorld::PlaceStandalone(Collider& c, Vector3 p, Quaternion q, Vector3 scale) {
  const Vector3 offset = Vector3::Scale(c.center_, scale);
  // A controller's capsule stays upright whatever its object's turn.
  c.object_->setWorldTransform(c.isController() ? btTransform(btQuaternion::getIdentity(), ToBt(p + q * offset))
                                                : Compose(p, q, offset));
  c.lastPosition_ = p;
  c.lastRotation_ = q;
}

void PhysicsWorld::AddStandalone(Collider& c) {
  if (c.slot_ >= 0) return;
  c.owner_ = nullptr;
  for (const Transform* t = &c.transform(); t && !c.owner_; t = t->parent())
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->physics_) c.owner_ = rb;
  c.layer_ = c.gameObject().layer();
  BuildStandalone(c, c.transform().lossyScale());
  c.slot_ = int(standalone_.size());
  standalone_.push_back(&c);
  // What is not a trigger meets only what moves, as a kinematic body does (InsertBody).
  btDbvtBroadphase& bp = bullet_->broadphase;
  const bool direct = !c.isTrigger_ && lastMoverCount_ <= kMostMoversChecked && !bp.m_deferedcollide;
  bp.m_deferedcollide = direct;
  bullet_->world.addCollisionObject(c.object_.get(), int(1u << c.layer_), int(matrix_[c.layer_]));
  bp.m_deferedcollide = false;
  if (direct && c.object_->getBroadphaseHandle() && c.meetSlot_ < 0) {
    c.meetSlot_ = int(insertedColliders_.size());
    insertedColliders_.push_back(&c);
  }
}

void PhysicsWorld::RemoveStandalone(Collider& c) {
  if (c.slot_ < 0) return;
  if (c.meetSlot_ >= 0) {
    insertedColliders_[std::size_t(c.meetSlot_)] = nullptr;
    c.meetSlot_ = -1;
  }
  WakeTouching(*c.object_);
  bullet_->world.removeCollisionObject(c.object_.get());
  Collider* last = standalone_.back();
  standalone_[c.slot_] = last;
  last->slot_ = c.slot_;
  standalone_.pop_back();
  c.slot_ = -1;
  c.owner_ = nullptr;
}

void PhysicsWorld::WakeTouching(const btCollisionObject& object) {
  // Bodies resting on something that goes must fall.
  btDispatcher& d = bullet_->dispatcher;
  for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == &object ? m->getBody1()
                                     : m->getBody1() == &object ? m->getBody0()
                                                                : nullptr;
    if (other && (ObjectFlags(other) & kFlagDynamic)) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

std::shared_ptr<btCollisionShape> PhysicsWorld::Intern(const Collider& c, Vector3 size) {
  // Looked up before anything is made: a part's body rebuilt at a size met
  // before (a part coming off) costs no shape and no allocation.
  // The cache holds its shapes too, so a size whose last user went (a
  // bullet's, a part's that came off) is there for the next one.
  const Collider::ShapeKey key = c.Key(size);
  if (const auto found = shapes_.find(key); found != shapes_.end()) return found->second;
  // A size not met before (a bill shrinking away meets a new one each step):
  // a shape of the same kind that nobody uses is remade at it in place and
  // filed under its new key, so changing sizes allocate nothing.
  for (auto it = shapes_.begin(); it != shapes_.end(); ++it) {
    if (it->first[0] != key[0] || it->second.use_count() != 1 || !c.RemakeShape(*it->second, size)) continue;
    auto node = shapes_.extract(it);
    node.key() = key;
    return shapes_.insert(std::move(node)).position->second;
  }
  auto& slot = shapes_[key];
  slot = std::shared_ptr<btCollisionShape>(c.MakeShape(size));
  std::shared_ptr<btCollisionShape> made = slot;
  if (shapes_.size() > shapesPruneAt_) {
    std::erase_if(shapes_, [](const auto& entry) { return entry.second.use_count() == 1; });
    shapesPruneAt_ = std::max<std::size_t>(64, shapes_.size() * 2);
  }
  return made;
}

// ---- the step -----------------------------------------------------------

void PhysicsWorld::FixedStep() {
  const float dt = world().time().fixedDeltaTime();
  if (dt != dampingStep_) {
    dampingStep_ = dt;
    for (Rigidbody* rb : bodies_) rb->restPredicted_ = false;  // predicted over another step
    for (Rigidbody* rb : bodies_) rb->ApplyDamping(dt);
  }
  stepping_ = true;
  PushTransforms(true);
  bullet_->world.stepSimulation(dt, 0, dt);
  bullet_->world.TakeBack();
  FindTouches();
  SweepContinuous();
  PullTransforms();
  CollectEvents();
  stepping_ = false;
  Deliver();
}

void PhysicsWorld::EndFrame() { bullet_->broadphase.JoinWaiting(); }

void PhysicsWorld::SyncTransforms() { PushTransforms(false); }

bool PhysicsWorld::LoosenKinematic(btRigidBody& body, bool direct, bool step) {
  auto* proxy = static_cast<btDbvtProxy*>(body.getBroadphaseHandle());
  if (!proxy) return false;
  Broadphase& bp = bullet_->broadphase;
  if (bp.Waits(*proxy)) bp.JoinWaiting();  // joined in this push (a rebuilt body): its box moves in the tree
  // The box Bullet's own update will ask for (the shape's, widened by the contact threshold).
  btVector3 lo, hi;
  body.getCollisionShape()->getAabb(body.getWorldTransform(), lo, hi);
  const btVector3 contact(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  lo -= contact;
  hi += contact;
  bool searchLeft = false;
  if (!proxy->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi))) {
    const btVector3 slack(kKinematicSlack, kKinematicSlack, kKinematicSlack);
    if (!direct || proxy->stage == btDbvtBroadphase::STAGECOUNT) {
      // Moved and searched for new pairs as Bullet does.
      bp.setAabb(proxy, lo - slack, hi + slack, &bullet_->dispatcher);
    } else {
      // Moved in the tree without a search: MeetMovers finds its new pairs.
      bp.Shift(*proxy, btDbvtVolume::FromMM(lo - slack, hi + slack));
      proxy->m_aabbMin = lo - slack;
      proxy->m_aabbMax = hi + slack;
      bp.m_needcleanup = true;  // pairs it left behind are dropped at the next collide
      searchLeft = true;
    }
  }
  if (step) StageKinematic(body, *proxy, lo, hi);
  return searchLeft;
}

void PhysicsWorld::StageKinematic(btRigidBody& body, btDbvtProxy& proxy, const btVector3& lo, const btVector3& hi) {
  btDbvtBroadphase& bp = bullet_->broadphase;
  // Still in the broadphase's tree of things at rest, or oddly large: the step's own update sees to it.
  if (proxy.stage == btDbvtBroadphase::STAGECOUNT || (hi - lo).length2() >= btScalar(1e12)) {
    bullet_->world.LeaveToStep(body);
    return;
  }
  // What the step's update leaves for a box its tree box holds: the tight
  // box recorded and the box marked as moved in this step.
  ++bp.m_updates_call;
  Unlink(proxy, bp.m_stageRoots[proxy.stage]);
  proxy.m_aabbMin = lo;
  proxy.m_aabbMax = hi;
  proxy.stage = bp.m_stageCurrent;
  Link(proxy, bp.m_stageRoots[bp.m_stageCurrent]);
}

void PhysicsWorld::MeetMovers() {
  btOverlappingPairCache& pairs = *bullet_->broadphase.getOverlappingPairCache();
  for (Rigidbody* rb : inserted_) {
    if (!rb) continue;  // gone since
    rb->meetSlot_ = -1;
    if (auto* proxy = static_cast<btDbvtProxy*>(rb->body_->getBroadphaseHandle()))
      loosened_.push_back({proxy, proxy->leaf->volume});
  }
  inserted_.clear();
  for (Collider* c : insertedColliders_) {
    if (!c) continue;
    c->meetSlot_ = -1;
    if (auto* proxy = static_cast<btDbvtProxy*>(c->object_->getBroadphaseHandle()))
      loosened_.push_back({proxy, proxy->leaf->volume});
  }
  insertedColliders_.clear();
  // The movers' boxes side by side: each loosened box is checked against all of them.
  // A box clear of the box round all the movers meets none of them (most of
  // a crowd, away from the bullets in flight).
  moverBoxes_.clear();
  btDbvtVolume around;
  for (btBroadphaseProxy* m : movers_) {
    moverBoxes_.push_back(static_cast<btDbvtProxy*>(m)->leaf->volume);
    if (moverBoxes_.size() == 1) around = moverBoxes_.back();
    else Merge(around, moverBoxes_.back(), around);
  }
  if (!moverBoxes_.empty())
    for (const Loose& k : loosened_) {
      if (!Intersect(k.box, around)) continue;
      for (std::size_t m = 0; m < moverBoxes_.size(); ++m)
        if (Intersect(k.box, moverBoxes_[m])) pairs.addOverlappingPair(k.proxy, movers_[m]);
    }
  lastMoverCount_ = movers_.size();
  movers_.clear();
  loosened_.clear();
}

void PhysicsWorld::PrunePairs() {
  struct Prune : btOverlapCallback {
    bool processOverlap(btBroadphasePair& pair) override {
      return !MayMeet(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                      static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    }
  } prune;
  bullet_->broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&prune, &bullet_->dispatcher);
  prunePairs_ = false;
}

void PhysicsWorld::PushTransforms(bool inStep) {
  const float dt = world().time().fixedDeltaTime();
  btDiscreteDynamicsWorld& w = bullet_->world;
  if (!waiting_.empty()) {
    for (Collider* c : waiting_)
      if (c->physics_ && !c->body_) AddStandalone(*c);
    waiting_.clear();
  }
  if (prunePairs_) PrunePairs();
  // What joined since the last push goes into the tree at once (a level's crowd as one batch).
  bullet_->broadphase.JoinWaiting();
  Vector3 p, s;
  Quaternion q;
  const bool checkMovers = lastMoverCount_ <= kMostMoversChecked;
  // A step Bullet takes (it takes none of no time) derives kinematic velocities and refreshes their boxes.
  const bool kinematicStep = inStep && !btFuzzyZero(dt);
  if (kinematicStep) kinematicStep_ = dt;
  // Room for every body and trigger, made when their count outgrows it (a level's load), not bit by bit in play.
  if (const std::size_t most = bodies_.size() + standalone_.size(); movers_.capacity() < most) {
    movers_.reserve(2 * most);
    loosened_.reserve(2 * most);
    moverBoxes_.reserve(2 * most);
  }
  // Indexed loops: a rebuild keeps each entry in its slot.
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    // A crowd's bodies lie all over the heap: each is fetched in stages a few
    // bodies ahead, every stage reading only what the one before brought in,
    // and every line of it the push reads.
    constexpr std::size_t kAhead = 4;
    if (i + 3 * kAhead < bodies_.size()) PrefetchLines(bodies_[i + 3 * kAhead], sizeof(Rigidbody));
    if (i + 2 * kAhead < bodies_.size()) {
      const Rigidbody& ahead = *bodies_[i + 2 * kAhead];
      PrefetchLines(&ahead.gameObject(), sizeof(GameObject));
      PrefetchLines(ahead.body_.get(), kBodyLinesPushed);
    }
    if (i + kAhead < bodies_.size()) {
      const Rigidbody& ahead = *bodies_[i + kAhead];
      if (const Transform* parent = ahead.gameObject().transform().parent()) PrefetchLines(parent, sizeof(Transform));
      PrefetchLines(ahead.body_->getBroadphaseHandle(), sizeof(btDbvtProxy));
    }
    if (i + kAhead / 2 < bodies_.size())
      if (auto* proxy = static_cast<btDbvtProxy*>(bodies_[i + kAhead / 2]->body_->getBroadphaseHandle()))
        __builtin_prefetch(proxy->leaf);
    Rigidbody& rb = *bodies_[i];
    btRigidBody& body = *rb.body_;
    GameObject& go = rb.gameObject();
    WorldPose(go.transform(), p, q, s);
    if (go.layer() != rb.layer_ || !SameScale(s, rb.builtScale_)) {
      ExtractBody(rb);
      rb.layer_ = go.layer();
      if (!SameScale(s, rb.builtScale_)) RebuildBody(rb, s);
      InsertBody(rb);
    }
    if (rb.isKinematic_) {
      // Its velocity comes from the last step's placement to this one: kept
      // as the interpolation placement until the velocity is read. Moved
      // between steps, it keeps the velocity of the last one.
      if (!kinematicStep)
        rb.SettleVelocity();
      else if (rb.velocityDue_)
        body.setInterpolationWorldTransform(body.getWorldTransform());
      body.setWorldTransform(Compose(p, q, rb.offset_));
      rb.velocityDue_ = kinematicStep;
      rb.syncedPosition_ = p;
      rb.syncedRotation_ = q;
      if (LoosenKinematic(body, checkMovers, kinematicStep)) {
        auto* proxy = static_cast<btDbvtProxy*>(body.getBroadphaseHandle());
        loosened_.push_back({proxy, proxy->leaf->volume});
      }
      continue;
    }
    if (!Same(p, rb.syncedPosition_) || !Same(q, rb.syncedRotation_)) {
      // Moved by game code since the last step: a teleport.
      const btTransform pose = Compose(p, q, rb.offset_);
      body.setWorldTransform(pose);
      body.setInterpolationWorldTransform(pose);
      rb.restPredicted_ = false;
      if (!Vanished(rb.builtScale_)) body.activate(true);
      rb.syncedPosition_ = p;
      rb.syncedRotation_ = q;
      if (!inStep) w.updateSingleAabb(&body);
    }
    if (body.getBroadphaseHandle()) movers_.push_back(body.getBroadphaseHandle());
    if (!inStep) continue;
    if (rb.pendingAcceleration_ != Vector3::zero() || rb.pendingAngularAcceleration_ != Vector3::zero()) {
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(rb.FreezeLinear(rb.pendingAcceleration_ * dt)));
      body.setAngularVelocity(body.getAngularVelocity() +
                              ToBt(rb.FreezeAngular(rb.pendingAngularAcceleration_ * dt)));
      rb.pendingAcceleration_ = rb.pendingAngularAcceleration_ = Vector3::zero();
      body.activate(true);
    }
    rb.velocityBeforeStep_ = FromBt(body.getLinearVelocity());
    rb.stepStart_ = FromBt(body.getWorldTransform().getOrigin());
  }
  for (std::size_t i = 0; i < standalone_.size(); ++i) {
    Collider& c = *standalone_[i];
    btCollisionObject& o = *c.object_;
    GameObject& go = c.gameObject();
    WorldPose(go.transform(), p, q, s);
    const bool rebuilt = go.layer() != c.layer_ || !SameScale(s, c.builtScale_);
    if (rebuilt) {
      w.removeCollisionObject(&o);
      c.layer_ = go.layer();
      BuildStandalone(c, s);
      w.addCollisionObject(&o, int(1u << c.layer_), int(matrix_[c.layer_]));
    }
    // The handle as it stands after any rebuild (a rebuild makes a new one).
    if (c.isTrigger_ && o.getBroadphaseHandle()) movers_.push_back(o.getBroadphaseHandle());
    if (rebuilt || (p == c.lastPosition_ && q == c.lastRotation_)) continue;
    PlaceStandalone(c, p, q, s);
    if (!inStep || !o.isActive()) w.updateSingleAabb(&o);
  }
  MeetMovers();
}

void PhysicsWorld::PullTransforms() {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (!dynamic_[i]) continue;
    Rigidbody* rb = bodies_[i];
    const btRigidBody& body = *rb->body_;
    if (!body.isActive()) continue;
    const btTransform& pose = body.getWorldTransform();
    const Quaternion q = FromBt(pose.getRotation());
    const Vector3 p = FromBt(pose.getOrigin()) - q * rb->offset_;
    Transform& t = rb->transform();
    t.SetPosition(p);
    t.SetRotation(q);
    // What the next push will read back (the transform may round or
    // normalise), so an untouched body is not taken for a teleported one.
    Vector3 scale;
    WorldPose(t, rb->syncedPosition_, rb->syncedRotation_, scale);
  }
}

void PhysicsWorld::FindTouches() {
  touches_.clear();
  btDispatcher& d = bullet_->dispatcher;
  for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    const bool trigger = (ObjectFlags(a) | ObjectFlags(b)) & kFlagTrigger;
    int deepest = 0;
    for (int k = 1; k < count; ++k)
      if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
    const btManifoldPoint& pt = m->getContactPoint(deepest);
    if (pt.getDistance() > (trigger ? 0.f : kContactOffset)) continue;
    touches_.push_back({PairKey(IdOf(a), IdOf(b)), a, b, pt.m_index0, pt.m_index1,
                        (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f, pt.m_normalWorldOnB});
  }
}

void PhysicsWorld::SweepContinuous() {
  btDiscreteDynamicsWorld& w = bullet_->world;
  const std::size_t regular = touches_.size();
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (!dynamic_[i]) continue;
    Rigidbody* rb = bodies_[i];
    if (rb->detection_ != CollisionDetectionMode::Continuous || rb->colliders_.empty()) continue;
    btRigidBody& body = *rb->body_;
    const btVector3 from = ToBt(rb->stepStart_);
    const btVector3 to = body.getWorldTransform().getOrigin();
    const btVector3 motion = to - from;
    // Slower than half its own thickness a step, the discrete step cannot miss.
    const float threshold = 0.5f * rb->innerRadius_;
    if (motion.length2() <= threshold * threshold) continue;
    const btCollisionShape* shape = rb->sweepSphere_ ? rb->sweepSphere_.get() : body.getCollisionShape();
    if (!shape->isConvex()) continue;
    SweepCallback sweep(&body, matrix_[rb->layer_], motion);
    const btQuaternion turn = body.getWorldTransform().getRotation();
    w.convexSweepTest(static_cast<const btConvexShape*>(shape), btTransform(turn, from), btTransform(turn, to), sweep);
    if (!sweep.hit || !MayMeet(&body, sweep.hit)) continue;
    const std::uint64_t key = PairKey(IdOf(&body), IdOf(sweep.hit));
    bool touching = false;
    for (std::size_t i = 0; i < regular && !touching; ++i) touching = touches_[i].key == key;
    if (touching) continue;
    // It went into (or through) something: stop it where it first touched.
    const btTransform at(turn, from + motion * sweep.m_closestHitFraction);
    body.setWorldTransform(at);
    body.setInterpolationWorldTransform(at);
    rb->restPredicted_ = false;
    const btVector3 n = sweep.normal.length2() > 0 ? sweep.normal.normalized() : -motion.normalized();
    const btVector3 v = body.getLinearVelocity();
    const btScalar into = v.dot(n);
    if (into < 0) body.setLinearVelocity(v - n * into);
    const bool targetIsCompound = sweep.hit->getCollisionShape()->isCompound();
    touches_.push_back({key, &body, sweep.hit, -1, targetIsCompound ? 0 : -1, sweep.point, n});
  }
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
  if (ObjectFlags(object) & kFlagBody) {
    const auto* rb = static_cast<const Rigidbody*>(object->getUserPointer());
    if (rb->colliders_.empty()) return nullptr;
    if (rb->compound_ && childIndex >= 0 && childIndex < int(rb->colliders_.size())) return rb->colliders_[childIndex];
    return rb->colliders_[0];
  }
  return static_cast<Collider*>(object->getUserPointer());
}

void PhysicsWorld::CollectEvents() {
  std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
  touchingNow_.clear();
  for (const Touch& t : touches_) {
    if (!touchingNow_.empty() && touchingNow_.back() == t.key) continue;
    touchingNow_.push_back(t.key);
    if (std::binary_search(touching_.begin(), touching_.end(), t.key)) continue;
    Collider* a = ColliderOf(t.a, t.childA);
    Collider* b = ColliderOf(t.b, t.childB);
    if (!a || !b) continue;
    auto velocity = [](const btCollisionObject* o) {
      if (!(ObjectFlags(o) & kFlagBody)) return Vector3::zero();
      const auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
      rb->SettleVelocity();
      return rb->isKinematic_ ? FromBt(rb->body_->getLinearVelocity()) : rb->velocityBeforeStep_;
    };
    const bool trigger = (ObjectFlags(t.a) | ObjectFlags(t.b)) & kFlagTrigger;
    events_.push_back({a->id(), b->id(), trigger, FromBt(t.point), FromBt(t.normalOnB), velocity(t.a), velocity(t.b)});
  }
  touching_.swap(touchingNow_);
}

namespace {

template <class Call>
void SendTo(GameObject& target, std::vector<Component*>& receivers, const char* hook, Call call) {
  receivers.clear();
  for (const auto& c : target.components()) receivers.push_back(c.get());
  for (Component* c : receivers) {
    if (c->destroying()) continue;
    try {
      call(*c);
    } catch (const std::exception& e) {
      Log::Error(target.name() + " (" + DemangledTypeName(typeid(*c)) + ")." + hook + " threw: " + e.what());
    } catch (...) {
      Log::Error(target.name() + " (" + DemangledTypeName(typeid(*c)) + ")." + hook + " threw");
    }
  }
}

// Alive, in the scene and still taking part: a handler before may have switched it off.
bool Receives(const Collider* c) {
  return c && !c->destroying() && !c->gameObject().destroying() && c->gameObject().activeInHierarchy();
}

}  // namespace

void PhysicsWorld::Deliver() {
  if (events_.empty()) return;
  delivering_.swap(events_);
  World& w = world();
  for (const Event& e : delivering_) {
    auto* a = dynamic_cast<Collider*>(w.Lookup(e.a));
    auto* b = dynamic_cast<Collider*>(w.Lookup(e.b));
    if (!a || !b) continue;
    if (e.trigger) {
      if (Receives(a) && Receives(b))
        SendTo(a->gameObject(), receivers_, "OnTriggerEnter", [b](Component& c) { c.OnTriggerEnter(*b); });
      if (Receives(a) && Receives(b))
        SendTo(b->gameObject(), receivers_, "OnTriggerEnter", [a](Component& c) { c.OnTriggerEnter(*a); });
      continue;
    }
    if (Receives(a) && Receives(b)) {
      const Collision seen{&b->gameObject(), b, b->attachedRigidbody(), e.point, e.normalOnB, e.velocityB - e.velocityA};
      SendTo(a->gameObject(), receivers_, "OnCollisionEnter", [&seen](Component& c) { c.OnCollisionEnter(seen); });
    }
    if (Receives(a) && Receives(b)) {
      const Collision seen{&a->gameObject(), a, a->attachedRigidbody(), e.point, -e.normalOnB, e.velocityA - e.velocityB};
      SendTo(b->gameObject(), receivers_, "OnCollisionEnter", [&seen](Component& c) { c.OnCollisionEnter(seen); });
    }
  }
  delivering_.clear();
}

// ---- queries ------------------------------------------------------------

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask) const {
  const Vector3 dir = ray.direction.normalized();
  if (dir == Vector3::zero() || !(maxDistance >= 0.f)) return false;
  const float length = std::min(maxDistance, kLongestRay);
  const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * length);
  RayCallback cb(mask.value, queriesHitTriggers_, nullptr);
  bullet_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  Collider* c = ColliderOf(cb.m_collisionObject, cb.childIndex);
  if (!c) return false;
  hit.collider = c;
  hit.distance = cb.m_closestHitFraction * length;
  hit.point = ray.origin + dir * hit.distance;
  hit.normal = FromBt(cb.normal.length2() > 0 ? cb.normal.normalized() : cb.normal);
  return true;
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask) const {
  RaycastHit ignored;
  return Raycast(ray, ignored, maxDistance, mask);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask) const {
  std::vector<RaycastHit> hits;
  const Vector3 dir = ray.direction.normalized();
  if (dir == Vector3::zero() || !(maxDistance >= 0.f)) return hits;
  const float length = std::min(maxDistance, kLongestRay);
  std::vector<btCollisionWorld::LocalRayResult> all;
  RayCallback cb(mask.value, queriesHitTriggers_, &all);
  bullet_->world.rayTest(ToBt(ray.origin), ToBt(ray.origin + dir * length), cb);
  for (std::size_t i = 0; i < all.size(); ++i) {
    Collider* c = ColliderOf(all[i].m_collisionObject, cb.children[i]);
    if (!c) continue;
    RaycastHit h;
    h.collider = c;
    h.distance = all[i].m_hitFraction * length;
    h.point = ray.origin + dir * h.distance;
    h.normal = FromBt(all[i].m_hitNormalLocal.length2() > 0 ? all[i].m_hitNormalLocal.normalized() : all[i].m_hitNormalLocal);
    hits.push_back(h);
  }
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
  return hits;
}

bool PhysicsWorld::ControllerSweep(const CharacterController& cc, Vector3 from, Vector3 to, float& fraction,
                                   Vector3& normal) const {
  const btCollisionObject* self = cc.object_.get();
  const btVector3 motion = ToBt(to - from);
  if (motion.length2() < 1e-12f) return false;
  SweepCallback sweep(self, matrix_[cc.layer_], motion);
  const auto* shape = static_cast<const btConvexShape*>(cc.shape_.get());
  bullet_->world.convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), ToBt(from)),
                                 btTransform(btQuaternion::getIdentity(), ToBt(to)), sweep);
  if (!sweep.hit) return false;
  fraction = sweep.m_closestHitFraction;
  normal = FromBt(sweep.normal.length2() > 0 ? sweep.normal.normalized() : -motion.normalized());
  return true;
}

}  // namespace engine
