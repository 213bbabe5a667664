#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace engine {

class NavMeshSystem;

// How carefully an agent steers around the others and the mesh's edges:
// each quality weighs more candidate velocities each update, at more cost.
// Without avoidance an agent walks its path and is only pushed apart from
// the agents it touches.
enum class ObstacleAvoidanceType {
  NoObstacleAvoidance,
  LowQualityObstacleAvoidance,
  MedQualityObstacleAvoidance,
  GoodQualityObstacleAvoidance,
  HighQualityObstacleAvoidance,
};

// Walks its object over the navigation mesh as a member of the crowd.
// While enabled it is on the crowd (placed at the mesh point nearest its
// transform, once a mesh is built); disabled, it leaves the crowd and the
// object stays where it is. Each frame the crowd moves it along its path and
// around obstacles and other agents, and writes the position back to the
// transform (y from the mesh), turning it to face its velocity at
// angularSpeed. It slows so as to stop within stoppingDistance of the
// destination, and stops there. Moving the transform from outside places
// the agent anew at the next crowd update, keeping its destination.
class NavMeshAgent : public Component {
 public:
  NavMeshAgent() = default;

  float speed() const { return speed_; }
  void SetSpeed(float speed);  // applies at once: a faster agent picks up, a slower one drops to it
  float acceleration() const { return acceleration_; }
  void SetAcceleration(float acceleration);
  float angularSpeed() const { return angularSpeed_; }  // degrees per second
  void SetAngularSpeed(float degreesPerSecond);
  float stoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float distance);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  bool autoBraking() const { return autoBraking_; }
  void SetAutoBraking(bool brake) { autoBraking_ = brake; }
  ObstacleAvoidanceType obstacleAvoidanceType() const { return obstacleAvoidanceType_; }
  void SetObstacleAvoidanceType(ObstacleAvoidanceType type);

  // False (logged) when the agent is not on a mesh, or no mesh point lies
  // near the destination. The destination read back is the point on the mesh.
  bool SetDestination(Vector3 target);
  Vector3 destination() const { return destination_; }
  void ResetPath();
  // A stopped agent halts where it is and keeps its destination; clearing
  // the flag walks on to it.
  bool isStopped() const { return isStopped_; }
  void SetIsStopped(bool stopped);
  // Along the path to the destination; 0 without one.
  float remainingDistance() const;
  Vector3 velocity() const;
  bool hasPath() const;
  bool pathPending() const;
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  // Moves the agent (and its transform) to the mesh point nearest `position`;
  // the path is dropped. False when no mesh point is near.
  bool Warp(Vector3 position);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMeshSystem;
  void ParametersChanged();

  float speed_ = 3.5f;
  float acceleration_ = 8.f;
  float angularSpeed_ = 120.f;
  float stoppingDistance_ = 0.f;
  float radius_ = 0.5f;
  float height_ = 2.f;
  bool autoBraking_ = true;
  bool isStopped_ = false;
  ObstacleAvoidanceType obstacleAvoidanceType_ = ObstacleAvoidanceType::HighQualityObstacleAvoidance;

  // Kept by NavMeshSystem.
  NavMeshSystem* system_ = nullptr;
  int crowdIndex_ = -1;
  Vector3 destination_;
  bool hasDestination_ = false;
  bool arrived_ = false;
  float speedCap_ = -1.f;  // the crowd's current speed limit while braking
  Vector3 pathEnd_;        // where the path ended when the agent arrived
  Vector3 placed_;         // where the system last put the transform
  bool listed_ = false;    // in the system's list: a crowd's agents join without a search
};

}  // namespace engine
