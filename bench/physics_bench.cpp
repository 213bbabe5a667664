// One fixed physics step of a crowd: zombies of 9 kinematic box parts each,
// swung every step as an animation would, plus 60 fast continuous bullets
// flying through them. The same bodies built straight on Bullet give the
// yardstick; the ratio is the engine layer's cost over raw Bullet.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/core/World.h"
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
constexpr float kBulletSpeed = 100.f;

struct PartShape {
  Vector3 at, size;
};
// Head, chest, hips, two arms, two upper legs, two feet.
const PartShape kBody[kParts] = {
    {{0, 1.7f, 0}, {0.25f, 0.25f, 0.25f}}, {{0, 1.3f, 0}, {0.4f, 0.45f, 0.25f}},  {{0, 0.95f, 0}, {0.35f, 0.2f, 0.22f}},
    {{-0.3f, 1.3f, 0}, {0.1f, 0.5f, 0.1f}}, {{0.3f, 1.3f, 0}, {0.1f, 0.5f, 0.1f}},  {{-0.1f, 0.6f, 0}, {0.14f, 0.45f, 0.14f}},
    {{0.1f, 0.6f, 0}, {0.14f, 0.45f, 0.14f}}, {{-0.1f, 0.1f, 0.05f}, {0.1f, 0.1f, 0.25f}}, {{0.1f, 0.1f, 0.05f}, {0.1f, 0.1f, 0.25f}},
};

Vector3 ZombieStart(int i, int n) {
  const int side = int(std::ceil(std::sqrt(float(n))));
  return {float(i % side) * 2.f - float(side), 0.f, float(i / side) * 2.f + 5.f};
}
// The animation: the zombie walks towards -z, its limbs swing.
Vector3 RootAt(Vector3 start, int step) { return start + Vector3{0, 0, -0.02f * float(step % 100)}; }
void PartPose(int part, int step, Vector3& local, Quaternion& turn) {
  const float phase = float(step) * 0.3f + float(part);
  local = kBody[part].at + Vector3{0, 0, 0.05f * std::sin(phase)};
  turn = Quaternion::Euler(20.f * std::sin(phase), 0, 0);
}
Vector3 BulletStart(int b, int n) {
  const int side = int(std::ceil(std::sqrt(float(n))));
  return {float(b % side) * 2.f - float(side) + 0.3f * float(b % 3), 0.6f + 0.3f * float(b % 4), -2.f};
}
bool Spent(Vector3 p, Vector3 v, float far) { return p.z > far || v.sqrMagnitude() < 1.f; }

// ---- through the engine layer ----

struct EngineCrowd {
  explicit EngineCrowd(int zombies) : n(zombies) {
    engine::PhysicsWorld& physics = world.service<engine::PhysicsWorld>();
    physics_ = &physics;
    engine::GameObject* ground = world.CreateGameObject("ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({400, 1, 400});
    for (int z = 0; z < n; ++z) {
      engine::GameObject* root = world.CreateGameObject("zombie");
      root->transform().SetPosition(ZombieStart(z, n));
      roots.push_back(&root->transform());
      for (int p = 0; p < kParts; ++p) {
        engine::GameObject* part = world.CreateGameObject("part", &root->transform());
        part->transform().SetLocalPosition(kBody[p].at);
        part->AddComponent<engine::BoxCollider>()->SetSize(kBody[p].size);
        part->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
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
    far = ZombieStart(n - 1, n).z + 3.f;
  }
  void Launch(engine::Rigidbody& rb, int b) {
    rb.transform().SetPosition(BulletStart(b, n));
    rb.SetVelocity({0, 0, kBulletSpeed});
  }
  void Step() {
    for (int z = 0; z < n; ++z) {
      roots[z]->SetPosition(RootAt(ZombieStart(z, n), step));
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
    const auto t0 = std::chrono::steady_clock::now();
    physics_->FixedStep();
    physicsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++step;
  }

  int n;
  engine::World world;
  engine::PhysicsWorld* physics_ = nullptr;
  std::vector<engine::Transform*> roots, parts;
  std::vector<engine::Rigidbody*> bullets;
  float far = 0.f;
  int step = 0;
  double physicsSeconds = 0;
};

// ---- straight on Bullet ----

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

struct RawCrowd {
  explicit RawCrowd(int zombies) : n(zombies), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0, -9.81f, 0));
    groundShape = std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200));
    ground = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, groundShape.get()));
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(ground.get());
    for (int p = 0; p < kParts; ++p) {
      partShapes.push_back(std::make_unique<btBoxShape>(Bt(kBody[p].size * 0.5f)));
      partShapes.back()->setMargin(0.01f);
    }
    for (int z = 0; z < n; ++z)
      for (int p = 0; p < kParts; ++p) {
        auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, partShapes[p].get()));
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(ZombieStart(z, n) + kBody[p].at)));
        world.addRigidBody(body.get());
        parts.push_back(std::move(body));
      }
    bulletShape = std::make_unique<btSphereShape>(0.05f);
    btVector3 inertia;
    bulletShape->calculateLocalInertia(0.05f, inertia);
    for (int b = 0; b < kBullets; ++b) {
      auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.05f, nullptr, bulletShape.get(), inertia));
      body->setCcdMotionThreshold(0.025f);
      body->setCcdSweptSphereRadius(0.05f);
      world.addRigidBody(body.get());
      Launch(*body, b);
      bullets.push_back(std::move(body));
    }
    far = ZombieStart(n - 1, n).z + 3.f;
  }
  void Launch(btRigidBody& body, int b) {
    body.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(BulletStart(b, n))));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setLinearVelocity(btVector3(0, 0, kBulletSpeed));
    body.activate(true);
  }
  void Step() {
    for (int z = 0; z < n; ++z) {
      const btTransform root(btQuaternion::getIdentity(), Bt(RootAt(ZombieStart(z, n), step)));
      for (int p = 0; p < kParts; ++p) {
        Vector3 local;
        Quaternion turn;
        PartPose(p, step, local, turn);
        parts[z * kParts + p]->setWorldTransform(root * btTransform(Bt(turn), Bt(local)));
      }
    }
    for (int b = 0; b < kBullets; ++b) {
      const btVector3& p = bullets[b]->getWorldTransform().getOrigin();
      const btVector3& v = bullets[b]->getLinearVelocity();
      if (Spent({p.x(), p.y(), p.z()}, {v.x(), v.y(), v.z()}, far)) Launch(*bullets[b], b);
    }
    const auto t0 = std::chrono::steady_clock::now();
    world.stepSimulation(kStep, 0, kStep);
    physicsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++step;
  }

  int n;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  std::unique_ptr<btCollisionShape> groundShape, bulletShape;
  std::unique_ptr<btRigidBody> ground;
  std::vector<std::unique_ptr<btBoxShape>> partShapes;
  std::vector<std::unique_ptr<btRigidBody>> parts, bullets;
  float far = 0.f;
  int step = 0;
  double physicsSeconds = 0;
};

template <class Crowd>
double SecondsPerStep(Crowd& crowd, int steps) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < steps; ++i) crowd.Step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / steps;
}

// Both crowds side by side, warmed, stepped in alternating rounds so both see the same machine.
void BM_PhysicsCrowd(benchmark::State& state) {
  const int zombies = int(state.range(0));
  EngineCrowd layer(zombies);
  RawCrowd raw(zombies);
  for (int i = 0; i < 50; ++i) {
    layer.Step();
    raw.Step();
  }
  const int round = zombies >= 1000 ? 5 : 20;
  double layerTime = 0, rawTime = 0;
  layer.physicsSeconds = raw.physicsSeconds = 0;
  std::size_t allocations = 0;
  long steps = 0;
  for (auto _ : state) {
    rawTime += SecondsPerStep(raw, round);
    const std::size_t before = bench::AllocationCount();
    layerTime += SecondsPerStep(layer, round);
    allocations += bench::AllocationCount() - before;
    steps += round;
  }
  const double rounds = double(state.iterations());
  state.counters["ratio"] = layerTime / rawTime;
  state.counters["layer_us"] = 1e6 * layerTime / rounds;
  state.counters["raw_us"] = 1e6 * rawTime / rounds;
  state.counters["layer_us_per_zombie"] = 1e6 * layerTime / rounds / zombies;
  state.counters["raw_us_per_zombie"] = 1e6 * rawTime / rounds / zombies;
  state.counters["allocs_per_step"] = double(allocations) / double(steps);
  state.counters["layer_step_us"] = 1e6 * layer.physicsSeconds / double(steps);
  state.counters["raw_step_us"] = 1e6 * raw.physicsSeconds / double(steps);
  state.counters["bodies"] = double(layer.physics_->bodyCount());
}
BENCHMARK(BM_PhysicsCrowd)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
