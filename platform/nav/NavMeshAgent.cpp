/*
 * Holds an agent's settings and passes its requests on to the world's NavMeshSystem, which owns
 * the crowd and does the walking. Numeric setters turn a negative or non-finite value into zero or
 * a small minimum before storing it. OnEnable finds the system, so a destination can be set only
 * after it has run. Without a system or a crowd slot (crowdIndex_ below 0) the queries answer zero
 * or false.
 */
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshSystem.h"

namespace engine {

namespace {

// NaN and infinity become 0 just as negatives do, so one bad value cannot spread through the
// crowd's sums.
float NonNegative(float value) { return std::isfinite(value) && value > 0.f ? value : 0.f; }

}  // namespace

void NavMeshAgent::OnEnable() {
  system_ = &world().service<NavMeshSystem>();
  system_->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
  if (system_) system_->RemoveAgent(*this);
}

void NavMeshAgent::ParametersChanged() {
  if (system_) system_->ClampSpeed(*this);
}

void NavMeshAgent::SetSpeed(float speed) {
  speed_ = NonNegative(speed);
  ParametersChanged();
}

void NavMeshAgent::SetAcceleration(float acceleration) {
  acceleration_ = NonNegative(acceleration);
  ParametersChanged();
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = NonNegative(degreesPerSecond); }

void NavMeshAgent::SetStoppingDistance(float distance) {
  stoppingDistance_ = NonNegative(distance);
  // An arrived agent left outside a smaller distance sets off again: resting 1.5 from the path's
  // end when the distance drops from 2 to 1, it asks for its path anew.
  if (arrived_ && system_ && system_->RemainingDistance(*this) > stoppingDistance_) {
    arrived_ = false;
    system_->RequestDestination(*this);
  }
}

void NavMeshAgent::SetRadius(float radius) {
  // The floor keeps the radius above zero, as the crowd's query ranges are multiples of it.
  radius_ = std::max(NonNegative(radius), 0.01f);
  ParametersChanged();
}

void NavMeshAgent::SetHeight(float height) {
  height_ = std::max(NonNegative(height), 0.01f);
  ParametersChanged();
}

void NavMeshAgent::SetObstacleAvoidanceType(ObstacleAvoidanceType type) {
  obstacleAvoidanceType_ = type;
  ParametersChanged();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!system_ || crowdIndex_ < 0) {
    Log::Error("NavMeshAgent on '" + name() + "': SetDestination needs an enabled agent placed on a navigation mesh");
    return false;
  }
  return system_->SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  arrived_ = false;
  if (system_) system_->Halt(*this);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
  if (isStopped_ == stopped) return;
  isStopped_ = stopped;
  // Without a system the flag is still kept, and Join reads it before asking for a path.
  if (!system_) return;
  if (stopped) system_->Halt(*this);
  else if (hasDestination_ && !arrived_) system_->RequestDestination(*this);
}

float NavMeshAgent::remainingDistance() const { return system_ ? system_->RemainingDistance(*this) : 0.f; }

Vector3 NavMeshAgent::velocity() const { return system_ ? system_->Velocity(*this) : Vector3::zero(); }

// Already true while the path is still being looked for, and still true for a stopped agent.
bool NavMeshAgent::hasPath() const { return crowdIndex_ >= 0 && hasDestination_ && !arrived_; }

bool NavMeshAgent::pathPending() const { return system_ && system_->Pending(*this); }

bool NavMeshAgent::Warp(Vector3 position) { return system_ && isActiveAndEnabled() && system_->Warp(*this, position); }

}  // namespace engine
