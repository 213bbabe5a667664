/*
 * Overrides the base character's hooks, each calling the base version, to add trace events, the
 * alternating sideways push and the arrival event.
 */
#include "app/scenes/DemoWalker.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/events/EventTrace.h"

void DemoWalker::GameManager_OnGameStart() {
  engine::Trace(world(), "walker_start");
  Character::GameManager_OnGameStart();
}

void DemoWalker::Move() {
  walked_ += world().time().deltaTime();
  const float cycle = std::floor(walked_ / driftEvery);
  // With driftEvery 2 and driftHold 0.5, walked_ at 4.3 is 0.3 into cycle 2: the push is on, and
  // an even cycle gives +drift.
  input = walked_ - cycle * driftEvery < driftHold;
  if (input) direction.x = static_cast<int>(cycle) % 2 == 0 ? drift : -drift;
  Character::Move();
}

void DemoWalker::OnTriggerEnter(engine::Collider& other) {
  const engine::Vector3 before = checkPointPosition;
  Character::OnTriggerEnter(other);
  if (checkPointPosition != before) engine::Trace(world(), "walker_checkpoint", {{"z", checkPointPosition.z}});
}

void DemoWalker::Arrived() {
  // Read before the base call can set isArrived, so a repeated arrival reports nothing more.
  const bool first = !isArrived;
  Character::Arrived();
  if (!first) return;
  engine::Trace(world(), "walker_arrived", {{"z", transform().position().z}});
  onArrived.Invoke();
}
