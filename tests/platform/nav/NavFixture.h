/*
 * Lays out scenes for the navigation tests: walkable ground, box obstacles and agents, each an
 * object with one component on it. The helpers place things but leave the mesh unbuilt, so a test
 * adds its sources, calls Build on the system that nav() returns, and steps the world itself.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavMeshSystem.h"
#include "tests/support/SceneFixture.h"

namespace nav_test {

// A 40 x 40 ground with its top at y = 0, and helpers for obstacles and agents.
class NavFixture : public testing_support::SceneFixture {
 protected:
  engine::NavMeshSystem& nav() { return world().service<engine::NavMeshSystem>(); }

  engine::GameObject* Ground(float size = 40.f) {
    engine::GameObject* go = Make("Ground");
    // The box is 1 high, so a centre at -0.5 puts its top face at -0.5 + 0.5 = 0.
    go->transform().SetPosition({0, -0.5f, 0});
    go->AddComponent<engine::NavMeshSource>(engine::Vector3{size, 1, size}, engine::NavMeshSource::Kind::Walkable);
    return go;
  }
  engine::GameObject* Obstacle(engine::Vector3 center, engine::Vector3 size) {
    engine::GameObject* go = Make("Obstacle");
    go->transform().SetPosition(center);
    go->AddComponent<engine::NavMeshSource>(size, engine::NavMeshSource::Kind::Obstacle);
    return go;
  }
  engine::NavMeshAgent* Agent(const char* name, engine::Vector3 at, float radius = 0.5f, float speed = 3.5f) {
    engine::GameObject* go = Make(name);
    go->transform().SetPosition(at);
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    agent->SetRadius(radius);
    agent->SetSpeed(speed);
    return agent;
  }
  // Drops the height, so small differences between the mesh and the ground do not count as
  // distance.
  static float Flat(engine::Vector3 a, engine::Vector3 b) {
    return engine::Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
  }
};

}  // namespace nav_test
