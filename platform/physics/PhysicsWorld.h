#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/System.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

struct btBroadphaseProxy;
struct btDbvtProxy;
struct btDbvtAabbMm;
class btVector3;
class btCollisionObject;
class btCollisionShape;
class btRigidBody;

namespace engine {

class BodyPool;
class CharacterController;
class Collider;
class Component;
class GameObject;
class Rigidbody;
class Transform;

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// The physics service: one Bullet world per engine World. Each fixed step
// it pushes kinematic bodies, static colliders and triggers from their
// Transforms, steps Bullet once, writes dynamic bodies back to their
// Transforms, then delivers first-touch callbacks. Queries between steps see
// the placements of the last step unless SyncTransforms() is called first.
class PhysicsWorld : public System {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  int order() const override { return -100; }  // the physics step comes first among the fixed-step services
  void FixedStep() override;
  // Bodies that joined in this frame go into the broadphase's tree before the next, a level's crowd as one batch.
  void EndFrame() override;

  // Ray casts along the ray (its direction need not be unit length).
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfiniteDistance,
               LayerMask mask = kDefaultRaycastLayers) const;
  bool Raycast(const Ray& ray, float maxDistance = kInfiniteDistance, LayerMask mask = kDefaultRaycastLayers) const;
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfiniteDistance,
                                     LayerMask mask = kDefaultRaycastLayers) const;
  // Whether ray casts report triggers (they do unless told otherwise).
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  // Pushes every Transform placement into the physics world now.
  void SyncTransforms();

  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 gravity);

  // Layers 0..31. Unnamed layers read "".
  const std::string& LayerToName(int layer) const;
  int NameToLayer(std::string_view name) const;  // -1 when no layer has the name
  void SetLayerName(int layer, std::string name);
  LayerMask GetMask(std::initializer_list<std::string_view> names) const { return LayerMask::GetMask(*this, names); }
  // The collision matrix. Layers collide with every layer until told not to.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  LayerMask collisionMask(int layer) const { return {layer >= 0 && layer < 32 ? matrix_[layer] : 0u}; }
  // Reads layer names and ignored pairs from a JSON file:
  //   {"layers": {"8": "BodyPart", ...}, "ignoreCollisions": [["Bullet", "Bullet"], ...]}
  // A file that cannot be read or holds a bad entry is reported and changes nothing.
  bool LoadLayerSettings(const std::filesystem::path& file);

  // What is in the Bullet world now (for tests and the benchmark).
  std::size_t bodyCount() const { return bodies_.size(); }
  std::size_t standaloneCount() const { return standalone_.size(); }

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;
  class BulletWorld;
  struct Bullet;
  struct Touch;
  struct Loose;
  struct Event;

  // Membership, called from the components' enable and disable hooks.
  void AddRigidbody(Rigidbody& body);
  void RemoveRigidbody(Rigidbody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderChanged(Collider& collider);
  void KinematicChanged(Rigidbody& body);
  void BodyPropertiesChanged(Rigidbody& body);

  void AddStandalone(Collider& collider);
  void RemoveStandalone(Collider& collider);
  void BuildStandalone(Collider& collider, Vector3 scale);
  void PlaceStandalone(Collider& collider, Vector3 position, Quaternion rotation, Vector3 scale);
  void RebuildBody(Rigidbody& body, Vector3 scale);
  void SetUpBody(Rigidbody& body);
  void InsertBody(Rigidbody& body);
  void PrunePairs();
  void ExtractBody(Rigidbody& body);
  void RefreshOwners(GameObject& root);
  void WakeTouching(const btCollisionObject& object);
  unsigned FlagsOf(const Rigidbody& body) const;
  unsigned FlagsOf(const Collider& collider) const;

  void PushTransforms(bool inStep);
  bool LoosenKinematic(btRigidBody& body, bool direct, bool step);
  void StageKinematic(btRigidBody& body, btDbvtProxy& proxy, const btVector3& lo, const btVector3& hi);
  void MeetMovers();
  void SweepContinuous();
  void PullTransforms();
  void FindTouches();
  void CollectEvents();
  void Deliver();

  Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
  bool ControllerSweep(const CharacterController& controller, Vector3 from, Vector3 to, float& fraction,
                       Vector3& normal) const;
  std::uint32_t NextId() { return ++lastId_; }
  std::shared_ptr<btCollisionShape> Intern(const Collider& collider, Vector3 size);

  std::shared_ptr<BodyPool> bodyPool_;  // made before the Bullet world, gone after it
  std::unique_ptr<Bullet> bullet_;
  std::vector<Rigidbody*> bodies_;
  // Beside each body, whether the step moves it: the passes over dynamic
  // bodies alone skip a crowd's kinematic parts without fetching each one.
  std::vector<std::uint8_t> dynamic_;
  std::vector<Collider*> standalone_;
  std::array<std::string, 32> layerNames_;
  std::array<std::uint32_t, 32> matrix_;
  Vector3 gravity_{0.f, -9.81f, 0.f};
  float dampingStep_ = 0.f;
  float kinematicStep_ = 0.f;  // the last step's time, which kinematic velocities are derived over
  bool queriesHitTriggers_ = true;
  bool stepping_ = false;
  std::uint32_t lastId_ = 0;

  std::vector<Touch> touches_;
  std::vector<std::uint64_t> touching_;  // sorted pair keys of the last step
  std::vector<std::uint64_t> touchingNow_;
  std::vector<Event> events_;
  std::vector<Event> delivering_;
  std::vector<Component*> receivers_;
  // Colliders of one size share one shape: a crowd of alike parts then stays in cache.
  struct ShapeKeyHash {
    std::size_t operator()(const std::array<float, 4>& k) const noexcept {
      std::size_t h = 0;
      for (float f : k) h = h * 1000003u ^ std::hash<float>{}(f);
      return h;
    }
  };
  std::unordered_map<std::array<float, 4>, std::shared_ptr<btCollisionShape>, ShapeKeyHash> shapes_;
  std::size_t shapesPruneAt_ = 64;
  // This push's dynamic bodies and triggers, and the kinematic bodies moved in the tree without a search.
  std::vector<btBroadphaseProxy*> movers_;
  std::vector<Loose> loosened_;
  std::vector<btDbvtAabbMm> moverBoxes_;
  // Kinematic bodies and colliders that are no triggers, put in the tree since the last push, unsearched.
  std::vector<Rigidbody*> inserted_;
  std::vector<Collider*> insertedColliders_;
  std::size_t lastMoverCount_ = 0;
  bool prunePairs_ = false;  // a body turned kinematic in place keeps pairs it may no longer have
  std::vector<Collider*> found_;  // a lookup's colliders, its storage kept from one to the next
  std::vector<Collider*> freed_;  // a removed body's colliders, likewise
  // Enabled ahead of their object's body, whose enable hook comes next and takes
  // them: standing alone meanwhile would put each in the tree twice. Any one
  // left behind stands alone at the next push.
  std::vector<Collider*> waiting_;
};

}  // namespace engine
