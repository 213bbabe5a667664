/*
 * Gives each physics test a world of its own, advanced by hand in steps of 0.02 s, so 50 steps
 * make one second. Tests build objects with the shape helpers, attach a recorder where they want
 * to know of contacts, step, and then read what was noted.
 */
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/loop/HeadlessStepper.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/SceneFixture.h"

namespace physics_test {

// Notes every first touch its object is told about.
struct Recorder : engine::Component {
  // Kept in order of arrival and never emptied here: a test that wants only later touches clears
  // the list itself. The pointers own nothing.
  std::vector<engine::GameObject*> collided;
  std::vector<engine::Collider*> triggered;
  engine::Collision last;
  void OnCollisionEnter(const engine::Collision& c) override {
    collided.push_back(c.gameObject);
    last = c;
  }
  void OnTriggerEnter(engine::Collider& other) override { triggered.push_back(&other); }
};

// One fixed step a frame, so a test counts steps as frames.
class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture()
      : dataDir_(testing_support::MakeTempDir("physics")),
        world_(engine::WorldSettings{dataDir_, {}, 3}),
        stepper_(world_, 0.02f, 3) {}

  engine::World& world() { return world_; }
  engine::PhysicsWorld& physics() { return world_.service<engine::PhysicsWorld>(); }
  void Step(int frames = 1) { stepper_.Step(frames); }

  // The position is set after parenting and is in world space. Without a Rigidbody the box stands
  // still until a test adds one.
  engine::GameObject* Box(const char* name, engine::Vector3 at, engine::Vector3 size, engine::Transform* parent = nullptr) {
    engine::GameObject* go = world_.CreateGameObject(name, parent);
    go->transform().SetPosition(at);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
  }
  // One unit thick and centred half a unit down, so its top lies at y = 0.
  engine::GameObject* Ground() { return Box("ground", {0, -0.5f, 0}, {40, 1, 40}); }
  engine::GameObject* Ball(const char* name, engine::Vector3 at, float radius) {
    engine::GameObject* go = world_.CreateGameObject(name);
    go->transform().SetPosition(at);
    go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    go->AddComponent<engine::Rigidbody>();
    return go;
  }

 private:
  // The order matters: members are built as declared, the world from the folder and the stepper
  // from the world.
  std::filesystem::path dataDir_;
  engine::World world_;
  engine::HeadlessStepper stepper_;
};

}  // namespace physics_test
