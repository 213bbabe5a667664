#pragma once
#include "combat/demo/Character.h"
#include "platform/events/BoundEvent.h"

// The demo's walking character: it pushes itself sideways now and then (and
// lets go, so the drift decays), and reports its start, checkpoint and
// arrival to the trace.
class DemoWalker : public Character {
 public:
  float drift = 0.f;        // the sideways push, before the base clamps it
  float driftEvery = 1.f;   // seconds between pushes, alternating left and right
  float driftHold = 0.5f;   // seconds each push is held
  engine::BoundEvent<> onArrived;

  bool arrived() const { return isArrived; }
  engine::Vector3 checkpoint() const { return checkPointPosition; }
  float drifting() const { return direction.x; }

  void OnTriggerEnter(engine::Collider& other) override;
  void Arrived() override;

 protected:
  void GameManager_OnGameStart() override;
  void Move() override;

 private:
  float walked_ = 0.f;
};
