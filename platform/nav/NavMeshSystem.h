#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/System.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshHit.h"

class dtNavMesh;

namespace engine {

class NavMeshAgent;

// The navigation mesh and the crowd that walks it (Recast and Detour).
// A scene recipe calls Build() once, after creating the arena's static
// objects (those with a NavMeshSource); agents enabled before or after join
// the crowd. Each frame (after the routines and tweens) the crowd moves
// with the frame's delta time and writes its agents back to their
// transforms. A scene unload tears the mesh and the crowd down.
class NavMeshSystem : public System {
 public:
  explicit NavMeshSystem(World& world);
  ~NavMeshSystem() override;

  int order() const override { return 20; }
  void Frame() override;
  void SceneUnloading() override { Clear(); }
  void Shutdown() override { Clear(); }

  // Builds from the NavMeshSources of active objects, replacing any mesh
  // built before. False, logged, when nothing walkable comes out of them.
  // The meshes of the last few layouts are kept: a layout (the sources'
  // boxes and the settings) met again gets its mesh without a build. With
  // a cache folder (Application::cachePath) meshes are kept there too, so
  // a later run (or world) meets them again.
  bool Build(const NavMeshBuildSettings& settings = {});
  void Clear();
  bool built() const { return detour_ != nullptr; }
  const NavMeshBuildSettings& settings() const { return settings_; }
  int polygonCount() const;
  std::size_t crowdSize() const;
  // The Detour mesh itself (null before a build), for tools and for the
  // benchmark that runs a Detour crowd of its own over the same mesh.
  dtNavMesh* detourMesh() const;
  // How many meshes Recast has built (a layout met again, here or in the cache folder, builds none).
  int meshesBuilt() const { return meshesBuilt_; }

  // The mesh point nearest `source` within maxDistance.
  bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance) const;
  // True when the straight walk from `from` (placed on the mesh) to `to`
  // meets an edge of the mesh; hit then says where.
  bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const;
  // The corners of the shortest path, start and end included. True when the
  // path reaches the destination; otherwise corners lead as near as the mesh allows.
  bool FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;

 private:
  friend class NavMeshAgent;
  struct Detour;

  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);
  void Join(NavMeshAgent& agent, Vector3 at);
  bool GrowCrowd();
  void Leave(NavMeshAgent& agent);
  bool Nearest(Vector3 point, Vector3 halfExtents, Vector3& onMesh, unsigned& polygon) const;
  bool SetDestination(NavMeshAgent& agent, Vector3 target);
  bool RequestDestination(NavMeshAgent& agent);
  bool Warp(NavMeshAgent& agent, Vector3 position);
  void Halt(NavMeshAgent& agent);
  void PushParameters(NavMeshAgent& agent, float maxSpeed);
  void ClampSpeed(NavMeshAgent& agent);
  float RemainingDistance(const NavMeshAgent& agent) const;
  Vector3 Velocity(const NavMeshAgent& agent) const;
  bool Pending(const NavMeshAgent& agent) const;
  void Brake(NavMeshAgent& agent);
  void Arrive(NavMeshAgent& agent);
  void WriteBack(NavMeshAgent& agent, float deltaTime);

  struct NavData {
    std::vector<float> key;  // what it was built from
    std::vector<unsigned char> data;
    int polygons = 0;
  };

  NavMeshBuildSettings settings_;
  std::vector<NavData> cache_;  // oldest first
  int meshesBuilt_ = 0;
  std::unique_ptr<Detour> detour_;
  std::vector<NavMeshAgent*> agents_;  // every enabled agent, on the crowd or waiting for a mesh
};

}  // namespace engine
