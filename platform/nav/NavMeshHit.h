#pragma once
#include "platform/math/Vector3.h"

namespace engine {

// Where a navigation query ended: the mesh point it found, or the edge it met.
struct NavMeshHit {
  Vector3 position;
  Vector3 normal;        // the blocking edge's outward normal (ray casts)
  float distance = 0.f;  // from the query's start
  bool hit = false;
};

}  // namespace engine
