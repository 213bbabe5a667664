// One fixed step of a crowd: zombies walking to and fro on navigation
// agents, each of 9 kinematic box parts swung every step as an animation
// would, plus 60 fast continuous bullets flying through them. The same bodies
// built straight on Bullet, walked by a Detour crowd of their own over the
// same mesh with the same agent settings, give the yardstick; the ratio is
// the engine layer's cost over raw Bullet and Detour.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "DetourNavMeshQuery.h"

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr int kParts = 9;
constexpr int kBullets = 60;
constexpr float kStep = 0.02f;
// At this speed a bullet covers 100 * 0.02 = 2 units in a step, far more than the depth of a body
// part (0.25 at most), so without continuous detection it could pass through between two steps.
constexpr float kBulletSpeed = 100.f;

// The centre is relative to the zombie's root and the size is in full edge lengths. Bullet's box
// shape wants half of that, so RawCrowd halves it.
struct PartShape {
  Vector3 at, size;
};
// Head, chest, hips, two arms, two upper legs, two feet.
const PartShape kBody[kParts] = {
    {{0, 1.7f, 0}, {0.25f, 0.25f, 0.25f}}, {{0, 1.3f, 0}, {0.4f, 0.45f, 0.25f}},  {{0, 0.95f, 0}, {0.35f, 0.2f, 0.22f}},
    {{-0.3f, 1.3f, 0}, {0.1f, 0.5f, 0.1f}}, {{0.3f, 1.3f, 0}, {0.1f, 0.5f, 0.1f}},  {{-0.1f, 0.6f, 0}, {0.14f, 0.45f, 0.14f}},
    {{0.1f, 0.6f, 0}, {0.14f, 0.45f, 0.14f}}, {{-0.1f, 0.1f, 0.05f}, {0.1f, 0.1f, 0.25f}}, {{0.1f, 0.1f, 0.05f}, {0.1f, 0.1f, 0.25f}},
};

// Side of the smallest square grid that holds n: 10 for 100, and 32 for 1000, whose last row is
// then only partly filled. It must be at least 1, as the start positions divide by it.
int Side(int n) { return int(std::ceil(std::sqrt(float(n)))); }
Vector3 ZombieStart(int i, int n) {
  return {float(i % Side(n)) * 2.f - float(Side(n)), 0.f, float(i / Side(n)) * 2.f + 5.f};
}
// Each zombie walks between its start and a point this far towards -z.
constexpr float kWalk = 6.f;
// With out set this is the far end of the walk, otherwise the start. For n = 100, zombie 57 is in
// column 7 of row 5, so it starts at x = 4, z = 15 and turns round at z = 9.
Vector3 WalkEnd(int i, int n, bool out) { return ZombieStart(i, n) - Vector3{0, 0, out ? kWalk : 0.f}; }

// The agents, as a game's walkers: both crowds are set up with these.
constexpr float kAgentRadius = 0.4f;
constexpr float kAgentHeight = 2.f;
constexpr float kAgentSpeed = 1.5f;
constexpr float kAgentAcceleration = 8.f;
constexpr float kStoppingDistance = 0.3f;

// The walked ground around the crowd, and a wall along either side of it.
struct Arena {
  Vector3 groundCenter, groundSize;
  float wallX[2];
  Vector3 wallCenter, wallSize;
};
// For n = 100 the ground runs from x = -12 to 11 and z = -4 to 27, around walkers that keep to x =
// -10 to 8 and z = -1 to 23. The walls are 1 thick and centred half a unit outside, so their inner
// faces meet the ground's edges. Their x comes from wallX; the x of wallCenter is just a filler.
Arena ArenaFor(int n) {
  const float side = float(Side(n));
  const float x0 = -side - 2.f, x1 = side + 1.f, z0 = 5.f - kWalk - 3.f, z1 = 5.f + 2.f * side + 2.f;
  return {{(x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f}, {x1 - x0, 1, z1 - z0}, {x0 - 0.5f, x1 + 0.5f},
          {0, 1.5f, (z0 + z1) * 0.5f}, {1, 3, z1 - z0}};
}

// The animation: the limbs swing about the walking root.
void PartPose(int part, int step, Vector3& local, Quaternion& turn) {
  // The pose depends on nothing but part and step, so two crowds at the same step count get the
  // same swing. A full swing takes about 21 steps (2 pi / 0.3), and neighbouring parts are one
  // radian apart.
  const float phase = float(step) * 0.3f + float(part);
  local = kBody[part].at + Vector3{0, 0, 0.05f * std::sin(phase)};
  turn = Quaternion::Euler(20.f * std::sin(phase), 0, 0);
}
// Bullets start at z = -2, just before the nearest turning point at z = -1, at heights from 0.6 to
// 1.5. For n = 100, bullet 13 starts at x = 6 - 10 + 0.3 = -3.7 and y = 0.9.
Vector3 BulletStart(int b, int n) {
  return {float(b % Side(n)) * 2.f - float(Side(n)) + 0.3f * float(b % 3), 0.6f + 0.3f * float(b % 4), -2.f};
}
// A bullet is done once it is beyond the crowd or a hit has slowed it below 1 unit a second; the
// speed is compared squared, which saves a root.
bool Spent(Vector3 p, Vector3 v, float far) { return p.z > far || v.sqrMagnitude() < 1.f; }

// ---- through the engine layer ----

struct EngineCrowd {
  // The order matters: the ground and walls must have their sources before Build(), and the agents
  // are added once there is a mesh to walk on.
  explicit EngineCrowd(int zombies) : n(zombies) {
    engine::Log::SetQuiet(true);
    engine::PhysicsWorld& physics = world.service<engine::PhysicsWorld>();
    physics_ = &physics;
    nav_ = &world.service<engine::NavMeshSystem>();
    const Arena arena = ArenaFor(n);
    engine::GameObject* ground = world.CreateGameObject("ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({400, 1, 400});
    // The collider is 400 wide, but only the arena's rectangle is walkable, which keeps the mesh
    // to the size of the crowd. The last argument shifts that rectangle away from the ground
    // object's own position.
    ground->AddComponent<engine::NavMeshSource>(arena.groundSize, engine::NavMeshSource::Kind::Walkable,
                                                arena.groundCenter);
    for (float x : arena.wallX) {
      engine::GameObject* wall = world.CreateGameObject("wall");
      wall->transform().SetPosition({x, arena.wallCenter.y, arena.wallCenter.z});
      wall->AddComponent<engine::BoxCollider>()->SetSize(arena.wallSize);
      wall->AddComponent<engine::NavMeshSource>(arena.wallSize, engine::NavMeshSource::Kind::Obstacle);
    }
    engine::NavMeshBuildSettings settings;
    settings.agentRadius = kAgentRadius;
    settings.agentHeight = kAgentHeight;
    settings.maxAgents = n;
    nav_->Build(settings);
    for (int z = 0; z < n; ++z) {
      engine::GameObject* root = world.CreateGameObject("zombie");
      root->transform().SetPosition(ZombieStart(z, n));
      roots.push_back(&root->transform());
      auto* agent = root->AddComponent<engine::NavMeshAgent>();
      agent->SetRadius(kAgentRadius);
      agent->SetHeight(kAgentHeight);
      agent->SetSpeed(kAgentSpeed);
      agent->SetAcceleration(kAgentAcceleration);
      agent->SetStoppingDistance(kStoppingDistance);
      agent->SetAutoBraking(false);  // the raw crowd has no braking
      agent->SetObstacleAvoidanceType(engine::ObstacleAvoidanceType::LowQualityObstacleAvoidance);
      agent->SetDestination(WalkEnd(z, n, true));
      agents.push_back(agent);
      // Must agree with the destination just set: Step() flips this flag to find where to go next,
      // so a false here would send the zombie to the same end again.
      out.push_back(true);
      for (int p = 0; p < kParts; ++p) {
        engine::GameObject* part = world.CreateGameObject("part", &root->transform());
        part->transform().SetLocalPosition(kBody[p].at);
        part->AddComponent<engine::BoxCollider>()->SetSize(kBody[p].size);
        part->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        // Parts are added zombie by zombie, so part p of zombie z is at z * kParts + p. Step()
        // relies on this order, as it does on agents and out being in step with each other.
        parts.push_back(&part->transform());
      }
    }
    for (int b = 0; b < kBullets; ++b) {
      engine::GameObject* go = world.CreateGameObject("bullet");
      go->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
      auto* rb = go->AddComponent<engine::Rigidbody>();
      rb->SetMass(0.05f);
      rb->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
      Launch(*rb, b);
      bullets.push_back(rb);
    }
    // The last zombie stands in the rearmost row, so this lies 3 behind the whole crowd: 26 for n
    // = 100.
    far = ZombieStart(n - 1, n).z + 3.f;
  }
  // Used for the first shot and for later ones. Setting the velocity again wipes out what gravity
  // and hits have done to it.
  void Launch(engine::Rigidbody& rb, int b) {
    rb.transform().SetPosition(BulletStart(b, n));
    rb.SetVelocity({0, 0, kBulletSpeed});
  }
  // A frame of one fixed step, driven as the loop drives it: the physics step, then the crowd.
  void Step() {
    for (int z = 0; z < n; ++z) {
      // An agent without a path has finished its leg, so it is turned round before the poses are
      // set.
      if (!agents[z]->hasPath()) {
        out[z] = !out[z];
        agents[z]->SetDestination(WalkEnd(z, n, out[z]));
      }
      for (int p = 0; p < kParts; ++p) {
        Vector3 local;
        Quaternion turn;
        PartPose(p, step, local, turn);
        engine::Transform& t = *parts[z * kParts + p];
        t.SetLocalPosition(local);
        t.SetLocalRotation(turn);
      }
    }
    for (int b = 0; b < kBullets; ++b)
      if (Spent(bullets[b]->transform().position(), bullets[b]->velocity(), far)) Launch(*bullets[b], b);
    engine::Time& time = world.time();
    time.BeginFrame(kStep);
    // The two sums cover the physics step and the crowd's frame alone. Posing the parts and
    // relaunching bullets happen earlier and show up only in the total that SecondsPerStep takes.
    const auto t0 = std::chrono::steady_clock::now();
    while (time.BeginFixedStep()) {
      physics_->FixedStep();
      time.EndFixedStep();
    }
    const auto t1 = std::chrono::steady_clock::now();
    nav_->Frame();
    physicsSeconds += std::chrono::duration<double>(t1 - t0).count();
    navSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    ++step;
  }

  int n;
  engine::World world;
  engine::PhysicsWorld* physics_ = nullptr;
  engine::NavMeshSystem* nav_ = nullptr;
  // These pointers are borrowed from world; nothing here deletes them.
  std::vector<engine::Transform*> roots, parts;
  std::vector<engine::NavMeshAgent*> agents;
  std::vector<bool> out;
  std::vector<engine::Rigidbody*> bullets;
  float far = 0.f;
  int step = 0;
  double physicsSeconds = 0, navSeconds = 0;
};

// ---- straight on Bullet ----

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

// The agent settings NavMeshSystem gives an agent of the constants above.
dtCrowdAgentParams RawAgentParams() {
  // The braces zero the fields not set below, among them the query filter index, which matches the
  // filter 0 that Nearest() searches with. The ranges come to 4.8 and 12 for a radius of 0.4.
  dtCrowdAgentParams p{};
  p.radius = kAgentRadius;
  p.height = kAgentHeight;
  p.maxAcceleration = kAgentAcceleration;
  p.maxSpeed = kAgentSpeed;
  p.collisionQueryRange = kAgentRadius * 12.f;
  p.pathOptimizationRange = kAgentRadius * 30.f;
  p.separationWeight = 2.f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                  DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  // An index into the crowd's avoidance settings, not a quality level: slot 0 is the one the
  // RawCrowd constructor overwrites.
  p.obstacleAvoidanceType = 0;
  return p;
}

// Borrows the mesh and does not free it, so whoever owns the mesh must outlive this crowd.
struct RawCrowd {
  RawCrowd(int zombies, dtNavMesh* mesh)
      : n(zombies), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    crowd = dtAllocCrowd();
    // Has to come first, as it creates the avoidance settings and the mesh query used below. It
    // makes room for n agents of a radius up to 1.
    crowd->init(n, 1.f, mesh);
    // Low-quality avoidance, as NavMeshSystem sets it up.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    const dtCrowdAgentParams params = RawAgentParams();
    for (int z = 0; z < n; ++z) {
      // Index 0 is the start and 1 the far end, the same order in which Step() reads them through
      // out. Both are snapped to the mesh once here, so turning round needs no search.
      Target ends[2];
      for (int e = 0; e < 2; ++e) ends[e] = Nearest(WalkEnd(z, n, e == 1));
      agents.push_back(crowd->addAgent(ends[0].at, &params));
      targets.push_back({ends[0], ends[1]});
      out.push_back(true);
      crowd->requestMoveTarget(agents.back(), ends[1].ref, ends[1].at);
    }

    world.setGravity(btVector3(0, -9.81f, 0));
    // Half extents again: this is the same 400 x 1 x 400 ground as the engine's, with its top at y
    // = 0. Mass 0 makes the body static.
    groundShape = std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200));
    ground = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, groundShape.get()));
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(ground.get());
    const Arena arena = ArenaFor(n);
    wallShape = std::make_unique<btBoxShape>(Bt(arena.wallSize * 0.5f));
    for (float x : arena.wallX) {
      const btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, wallShape.get());
      walls.push_back(std::make_unique<btRigidBody>(info));
      // Placed before it is added, because addRigidBody works out the body's bounds from its
      // current transform.
      walls.back()->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(x, arena.wallCenter.y, arena.wallCenter.z)));
      world.addRigidBody(walls.back().get());
    }
    for (int p = 0; p < kParts; ++p) {
      // One shape for each part of the body, shared by the whole crowd: 100 zombies have 900
      // bodies but still 9 shapes.
      partShapes.push_back(std::make_unique<btBoxShape>(Bt(kBody[p].size * 0.5f)));
      partShapes.back()->setMargin(0.01f);
    }
    for (int z = 0; z < n; ++z)
      for (int p = 0; p < kParts; ++p) {
        auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, partShapes[p].get()));
        // The flag and the activation state must be set before addRigidBody. Mass 0 makes the body
        // static, and Bullet puts static bodies to sleep as they are added unless deactivation is
        // disabled; asleep, a part would not have its new poses followed.
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(ZombieStart(z, n) + kBody[p].at)));
        world.addRigidBody(body.get());
        parts.push_back(std::move(body));
      }
    bulletShape = std::make_unique<btSphereShape>(0.05f);
    btVector3 inertia;
    // Here 0.05 is the mass, while in the line that makes the shape it is the radius. A body with
    // mass needs this inertia to turn when hit.
    bulletShape->calculateLocalInertia(0.05f, inertia);
    for (int b = 0; b < kBullets; ++b) {
      auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.05f, nullptr, bulletShape.get(), inertia));
      // Bullet sweeps a body that moves further than this in one step. A bullet in flight moves 2,
      // so it is swept, with a sphere of its full radius.
      body->setCcdMotionThreshold(0.025f);
      body->setCcdSweptSphereRadius(0.05f);
      world.addRigidBody(body.get());
      Launch(*body, b);
      bullets.push_back(std::move(body));
    }
    far = ZombieStart(n - 1, n).z + 3.f;
  }
  ~RawCrowd() { dtFreeCrowd(crowd); }
  struct Target {
    dtPolyRef ref = 0;
    float at[3] = {0, 0, 0};
  };
  // Looks within 2 sideways and 4 up or down of the point. If no polygon is there, ref stays 0,
  // which the crowd refuses as a move target.
  Target Nearest(Vector3 p) const {
    const float point[3] = {p.x, p.y, p.z}, extents[3] = {2, 4, 2};
    Target t;
    crowd->getNavMeshQuery()->findNearestPoly(point, extents, crowd->getFilter(0), &t.ref, t.at);
    return t;
  }
  void Launch(btRigidBody& body, int b) {
    body.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(BulletStart(b, n))));
    // Bullet keeps this second transform beside the world one, so a jump has to set both or one of
    // them stays at the old place.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setLinearVelocity(btVector3(0, 0, kBulletSpeed));
    // Forced, since a bullet that has come to rest may have fallen asleep and would not fly.
    body.activate(true);
  }
  void Step() {
    for (int z = 0; z < n; ++z) {
      const dtCrowdAgent& agent = *crowd->getAgent(agents[z]);
      const Target& goal = targets[z][out[z] ? 1 : 0];
      // The distance is taken in the ground plane, so a small difference in height cannot keep an
      // agent from arriving.
      if (dtVdist2D(agent.npos, goal.at) <= kStoppingDistance) {
        out[z] = !out[z];
        const Target& next = targets[z][out[z] ? 1 : 0];
        crowd->requestMoveTarget(agents[z], next.ref, next.at);
      }
      // The angle is 0 when facing +z and pi when walking towards -z. Below 0.01 units a second
      // (1e-4 squared) the direction means little, so the yaw falls back to 0.
      const btScalar yaw = agent.vel[0] * agent.vel[0] + agent.vel[2] * agent.vel[2] > 1e-4f
                               ? std::atan2(agent.vel[0], agent.vel[2])
                               : 0.f;
      const btTransform root(btQuaternion(btVector3(0, 1, 0), yaw),
                             btVector3(agent.npos[0], agent.npos[1], agent.npos[2]));
      for (int p = 0; p < kParts; ++p) {
        Vector3 local;
        Quaternion turn;
        PartPose(p, step, local, turn);
        // There is no parent object here, so the root is applied by hand, and it must stand on the
        // left to turn the part about the zombie. With a yaw of pi, a foot 0.05 ahead of the root
        // ends up 0.05 towards -z.
        parts[z * kParts + p]->setWorldTransform(root * btTransform(Bt(turn), Bt(local)));
      }
    }
    for (int b = 0; b < kBullets; ++b) {
      const btVector3& p = bullets[b]->getWorldTransform().getOrigin();
      const btVector3& v = bullets[b]->getLinearVelocity();
      if (Spent({p.x(), p.y(), p.z()}, {v.x(), v.y(), v.z()}, far)) Launch(*bullets[b], b);
    }
    const auto t0 = std::chrono::steady_clock::now();
    // With 0 substeps Bullet advances by exactly the time given, in one step, with no remainder
    // kept for the next call.
    world.stepSimulation(kStep, 0, kStep);
    const auto t1 = std::chrono::steady_clock::now();
    // Comes after the physics, as in EngineCrowd, so the parts follow the agents' new positions in
    // the next Step().
    crowd->update(kStep, nullptr);
    physicsSeconds += std::chrono::duration<double>(t1 - t0).count();
    navSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    ++step;
  }

  int n;
  dtCrowd* crowd = nullptr;
  std::vector<int> agents;
  std::vector<std::array<Target, 2>> targets;
  std::vector<bool> out;
  // Members are built in the order declared here: the dispatcher needs config, and world takes the
  // four objects above it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  std::unique_ptr<btCollisionShape> groundShape, bulletShape, wallShape;
  std::unique_ptr<btRigidBody> ground;
  std::vector<std::unique_ptr<btRigidBody>> walls;
  std::vector<std::unique_ptr<btBoxShape>> partShapes;
  std::vector<std::unique_ptr<btRigidBody>> parts, bullets;
  float far = 0.f;
  int step = 0;
  double physicsSeconds = 0, navSeconds = 0;
};

// Averages the whole of Step(), posing and relaunching included, so it comes out above the physics
// and navigation sums together. steps must not be 0.
template <class Crowd>
double SecondsPerStep(Crowd& crowd, int steps) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < steps; ++i) crowd.Step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / steps;
}

// Both crowds side by side, warmed, stepped in alternating rounds so both see the same machine.
void BM_PhysicsCrowd(benchmark::State& state) {
  const int zombies = int(state.range(0));
  // The layer comes first because raw walks on its mesh; being declared second, raw is also
  // destroyed first, while that mesh still exists.
  EngineCrowd layer(zombies);
  RawCrowd raw(zombies, layer.nav_->detourMesh());
  for (int i = 0; i < 50; ++i) {
    layer.Step();
    raw.Step();
  }
  // Fewer steps to a round for the large crowd: with 20 iterations it runs 100 measured steps, the
  // small one 400.
  const int round = zombies >= 1000 ? 5 : 20;
  double layerTime = 0, rawTime = 0;
  // Drops what the warm-up steps added, so that the sums match the steps counted from here on.
  layer.physicsSeconds = raw.physicsSeconds = layer.navSeconds = raw.navSeconds = 0;
  std::size_t allocations = 0;
  long steps = 0;
  for (auto _ : state) {
    rawTime += SecondsPerStep(raw, round);
    // Read between the two runs, so that the raw crowd's allocations are left out.
    const std::size_t before = bench::AllocationCount();
    layerTime += SecondsPerStep(layer, round);
    allocations += bench::AllocationCount() - before;
    steps += round;
  }
  // The two times add up one per-step average for each round, so they are divided by rounds.
  // Allocations and the physics and navigation seconds are plain totals and are divided by steps:
  // for 1000 zombies, 20 against 100.
  const double rounds = double(state.iterations());
  state.counters["ratio"] = layerTime / rawTime;
  state.counters["layer_us"] = 1e6 * layerTime / rounds;
  state.counters["raw_us"] = 1e6 * rawTime / rounds;
  state.counters["layer_us_per_zombie"] = 1e6 * layerTime / rounds / zombies;
  state.counters["raw_us_per_zombie"] = 1e6 * rawTime / rounds / zombies;
  state.counters["allocs_per_step"] = double(allocations) / double(steps);
  state.counters["layer_physics_us"] = 1e6 * layer.physicsSeconds / double(steps);
  state.counters["raw_physics_us"] = 1e6 * raw.physicsSeconds / double(steps);
  state.counters["layer_nav_us"] = 1e6 * layer.navSeconds / double(steps);
  state.counters["raw_nav_us"] = 1e6 * raw.navSeconds / double(steps);
  state.counters["bodies"] = double(layer.physics_->bodyCount());
  state.counters["agents"] = double(layer.nav_->crowdSize());
  // Both crowds must be on the move for the comparison to mean anything.
  int layerWalking = 0, rawWalking = 0;
  // Counts agents faster than 0.75, half the set speed; the comparison adds 1 or 0. Dividing by
  // the crowd gives a share, so 1 means that all are walking.
  for (const engine::NavMeshAgent* a : layer.agents) layerWalking += a->velocity().magnitude() > 0.5f * kAgentSpeed;
  for (int a : raw.agents) rawWalking += dtVlen(raw.crowd->getAgent(a)->vel) > 0.5f * kAgentSpeed;
  state.counters["layer_walking"] = double(layerWalking) / zombies;
  state.counters["raw_walking"] = double(rawWalking) / zombies;
}
BENCHMARK(BM_PhysicsCrowd)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
