#pragma once
#include "platform/math/Vector3.h"

namespace engine {

// How NavMeshSystem::Build turns the static geometry into a navigation mesh,
// and what its crowd can hold. Lengths in world units, the slope in degrees.
struct NavMeshBuildSettings {
  float agentRadius = 0.5f;    // the mesh keeps this far from walls and obstacles
  float agentHeight = 2.f;     // clearance needed under anything overhead
  float agentMaxClimb = 0.4f;  // the highest step walked up
  float agentMaxSlope = 45.f;
  float cellSize = 0.2f;       // horizontal voxel size: smaller is finer and slower
  float cellHeight = 0.1f;
  float minRegionArea = 2.f;   // walkable islands smaller than this (square units) are dropped
  int maxAgents = 256;
  float maxAgentRadius = 1.f;  // the widest agent the crowd plans for
  // Half extents of the box searched for the mesh point nearest to an
  // agent's position or destination.
  Vector3 searchExtents{2.f, 4.f, 2.f};
};

}  // namespace engine
