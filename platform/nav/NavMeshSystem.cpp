/*
 * Turns the scene's static boxes into a Detour navigation mesh, answers point, ray and path
 * queries on it, and walks agents over it as a Detour crowd. Build gathers the geometry, takes the
 * navigation data from memory, disk or a fresh Recast build, then sets up mesh, query and crowd
 * and lets the listed agents join. Frame brings agents and crowd into line, runs one crowd update,
 * then settles arrivals and writes positions back. An agent's crowdIndex_ is its slot, or -1
 * without one, and is tested here or by the caller before the crowd is touched.
 */
#include "platform/nav/NavMeshSystem.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>

#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "DetourNavMeshQuery.h"
#include "Recast.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefetch.h"
#include "platform/core/World.h"
#include "platform/file/AtomicFile.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"

namespace engine {

namespace {

// MakeNavData gives this bit to walkable polygons, and the query filter lets through only polygons
// that carry it.
constexpr unsigned short kWalkFlag = 1;
// The node pool of one path search; a search that runs out of nodes ends with the best partial
// route it has.
constexpr int kQueryNodes = 2048;
// Sizes the polygon and corner buffers of one query. A route through more polygons is cut short,
// and FindPath then reports it as incomplete.
constexpr int kMaxPathPolygons = 256;
// How near the destination an agent with no stopping distance must come.
constexpr float kArrivalTolerance = 0.05f;
// An agent shoved this much further than its stopping distance walks back.
constexpr float kRewalkMargin = 0.1f;

// The candidate velocities weighed per agent and update, by avoidance
// quality from low to high: rings of divisions around the desired velocity,
// refined `depth` times. High is Detour's own default.
struct AvoidanceSampling {
  unsigned char divisions, rings, depth;
};
// Indexed by quality, 0 for low to 3 for high, the same index ParamsOf puts into an agent's
// parameters. A pass weighs at most one velocity at the centre and divisions times rings around
// it, so low costs up to 11 samples (5 * 2 + 1, once) and high up to 75 (7 * 2 + 1, five times).
constexpr AvoidanceSampling kAvoidanceSampling[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 2, 5}};

// Braking aims a little inside the stopping distance so that the agent gets within it.
float BrakingTarget(float stoppingDistance) { return std::max(stoppingDistance - kArrivalTolerance * 0.5f, 0.f); }
// A stopping distance of 0 still counts as reached within 0.05, since an agent seldom lands
// exactly on a point. With a distance of 1, braking aims at 0.975 and arrival is at 1, so the
// agent crosses the line before it runs out of speed.
float ArrivalDistance(float stoppingDistance) { return std::max(stoppingDistance, kArrivalTolerance); }

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }

std::string Describe(Vector3 p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return text;
}

// Recast's complaints go to the engine's log.
class BuildContext : public rcContext {
 public:
  // True switches Recast's logging on; without it rcContext drops messages before they reach
  // doLog.
  BuildContext() : rcContext(true) {}

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_PROGRESS) return;
    const std::string text = "NavMeshSystem: " + std::string(msg, static_cast<std::size_t>(std::max(len, 0)));
    if (category == RC_LOG_ERROR) Log::Error(text);
    else Log::Warning(text);
  }
};

// Recast's objects must go back through its own free functions. With these deleters each early
// return in MakeNavData releases what was allocated up to there.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The triangles of every source box, walkable ones first: where an obstacle
// and the ground share a voxel column the one rasterised last decides the
// top span's area, and that must be the obstacle.
struct Geometry {
  // Three floats a vertex, three indices a triangle and one area a triangle, so areas.size() is
  // also the triangle count.
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  // Obstacles are kept a second time as upright prisms, because their triangles alone only mark
  // surfaces, while the prism clears the walkable area throughout the volume.
  struct Footprint {
    std::vector<float> verts;  // convex outline on the ground plane (x, y, z)
    float minY, maxY;
  };
  std::vector<Footprint> obstacles;

  void AddBox(const NavMeshSource& source, float maxSlopeDegrees) {
    Vector3 c[8];
    source.WorldCorners(c);
    // Taken before the corners go in: the index of this box's first vertex. For a third box it is
    // 16, and its corner 3 becomes vertex 19.
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vector3& p : c) verts.insert(verts.end(), {p.x, p.y, p.z});
    // Faces as corner indices, each with the local axis it faces along.
    struct Face {
      int a, b, cc, d;
      Vector3 normal;
    };
    // Corner numbers follow WorldCorners (bit 1 is x, 2 is y, 4 is z), so the +y face is the
    // corners with bit 2 set: 2, 3, 7, 6, in order round the quad. The order round is not the same
    // for all faces, as the winding is settled below.
    static constexpr Face faces[6] = {
        {0, 2, 6, 4, {-1, 0, 0}}, {1, 3, 7, 5, {1, 0, 0}}, {0, 1, 5, 4, {0, -1, 0}},
        {2, 3, 7, 6, {0, 1, 0}},  {0, 1, 3, 2, {0, 0, -1}}, {4, 5, 7, 6, {0, 0, 1}},
    };
    const Transform& t = source.transform();
    const Vector3 origin = t.TransformPoint(source.center());
    const float cosSlope = std::cos(maxSlopeDegrees * 3.14159265f / 180.f);
    for (const Face& f : faces) {
      // The difference of two transformed points drops the translation and keeps rotation, scale
      // and mirroring. It need not be of unit length, since only the sign of its dot product is
      // used. It also works for a box of zero height, whose own corners could not tell top from
      // bottom.
      const Vector3 outward = t.TransformPoint(source.center() + f.normal) - origin;
      const int quad[2][3] = {{f.a, f.b, f.cc}, {f.a, f.cc, f.d}};
      for (const auto& tri : quad) {
        int i0 = tri[0], i1 = tri[1], i2 = tri[2];
        Vector3 n = Vector3::Cross(c[i1] - c[i0], c[i2] - c[i0]);
        // Swapping two corners turns a triangle whose normal points into the box, which happens
        // through the face table's order or a mirroring scale. Without it a floor's top could seem
        // to face down and be refused as ground.
        if (Vector3::Dot(n, outward) < 0) {
          std::swap(i1, i2);
          n = -n;
        }
        const float len = n.magnitude();
        // The normal's y over its length is the cosine of the slope: with a limit of 45 degrees it
        // must be at least about 0.707. A triangle without area has length 0 and is refused before
        // the division, as are the sides of a flat plane.
        const bool flatEnough = len > 0 && n.y / len >= cosSlope;
        tris.insert(tris.end(), {base + i0, base + i1, base + i2});
        // Faces that are not walkable still go in: they fill space and so take headroom from what
        // lies beneath them.
        areas.push_back(source.walkable() && flatEnough ? RC_WALKABLE_AREA : RC_NULL_AREA);
      }
    }
    if (!source.walkable()) obstacles.push_back(FootprintOf(c));
  }

  // Everything the build reads, exactly: equal keys build equal meshes.
  std::vector<float> Key(const NavMeshBuildSettings& s) const {
    // Only settings that shape the mesh belong here. maxAgents, maxAgentRadius and searchExtents
    // affect the crowd and the queries, so changing them reuses the same mesh. A new setting that
    // MakeNavData reads must be added, or a stale mesh would be found for it.
    std::vector<float> key = {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope,
                              s.cellSize,    s.cellHeight,  s.minRegionArea};
    key.insert(key.end(), verts.begin(), verts.end());
    // A float holds whole numbers exactly up to 16777216, so different indices stay different
    // below that.
    for (int t : tris) key.push_back(static_cast<float>(t));
    for (unsigned char a : areas) key.push_back(static_cast<float>(a));
    for (const Footprint& f : obstacles) {
      key.insert(key.end(), {f.minY, f.maxY, static_cast<float>(f.verts.size())});
      key.insert(key.end(), f.verts.begin(), f.verts.end());
    }
    return key;
  }

  // The convex hull of the corners seen from above.
  static Footprint FootprintOf(const Vector3 (&c)[8]) {
    // A monotone chain: points sorted by x, then z, are swept once forward and once backward, each
    // sweep keeping only left turns.
    std::vector<Vector3> pts(std::begin(c), std::end(c));
    std::sort(pts.begin(), pts.end(), [](Vector3 a, Vector3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    auto cross = [](Vector3 o, Vector3 a, Vector3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
    std::vector<Vector3> hull(pts.size() * 2);
    std::size_t k = 0;
    // A cross product of 0 also drops the last point, which removes duplicates and points along an
    // edge. An upright box needs this, as its top and bottom corners coincide from above: eight
    // points leave an outline of four.
    for (std::size_t i = 0; i < pts.size(); ++i) {
      while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
      hull[k++] = pts[i];
    }
    // The way back begins at the point before the last, which is already in the hull. The limit
    // lower keeps this sweep from removing points of the first one.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
      while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
      hull[k++] = pts[i];
    }
    // The backward sweep ends on the starting point, so the last entry repeats the first and is
    // dropped.
    hull.resize(k > 1 ? k - 1 : k);
    Footprint f{{}, c[0].y, c[0].y};
    for (const Vector3& p : c) {
      f.minY = std::min(f.minY, p.y);
      f.maxY = std::max(f.maxY, p.y);
    }
    // Height is written as 0 because the area marking takes the outline from x and z and the
    // height range from minY and maxY.
    for (const Vector3& p : hull) f.verts.insert(f.verts.end(), {p.x, 0.f, p.z});
    return f;
  }
};

// The crowd starts this big and doubles when full, up to the settings' most:
// Detour walks every slot it has each update, used or not, and a crowd sized
// for a thousand costs a level of six zombies all the same.
constexpr int kFirstCrowdSize = 64;
// Arena layouts whose meshes are kept: a game's few arenas, each built once.
constexpr std::size_t kCachedLayouts = 4;

// Detour's own addAgent finds the first free slot by walking every slot
// before it, so a crowd of thousands joining one by one costs the square of
// its size. The same slot is found from where the last search ended (the
// lowest slot freed since), and the agent is set up as addAgent sets it up.
int AddToCrowd(dtCrowd& crowd, int& firstFree, const float* pos, const dtCrowdAgentParams& params) {
  // For a crowd, getAgentCount is the number of slots, used or not.
  const int capacity = crowd.getAgentCount();
  int index = firstFree;
  while (index < capacity && crowd.getAgent(index)->active) ++index;
  // firstFree stays as it was when the crowd is full, which still holds true: no slot below it is
  // free.
  if (index >= capacity) return -1;
  firstFree = index + 1;
  // The parameters go in first, because the polygon search below picks its filter by
  // ag.params.queryFilterType.
  crowd.updateAgentParameters(index, &params);
  dtCrowdAgent& ag = *crowd.getEditableAgent(index);
  float nearest[3];
  dtPolyRef ref = 0;
  dtVcopy(nearest, pos);
  if (dtStatusFailed(crowd.getNavMeshQuery()->findNearestPoly(pos, crowd.getQueryHalfExtents(),
                                                              crowd.getFilter(ag.params.queryFilterType), &ref, nearest))) {
    dtVcopy(nearest, pos);
    ref = 0;
  }
  // A reused slot still holds its last agent's corridor, neighbours and velocities, so each is
  // reset here before the slot becomes active.
  ag.corridor.reset(ref, nearest);
  ag.boundary.reset();
  ag.partial = false;
  ag.topologyOptTime = 0;
  ag.targetReplanTime = 0;
  ag.nneis = 0;
  dtVset(ag.dvel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
  dtVset(ag.vel, 0, 0, 0);
  dtVcopy(ag.npos, nearest);
  ag.desiredSpeed = 0;
  // Without a polygon beneath it the agent is marked invalid and the crowd does not move it. Join
  // avoids this by passing a point already found on the mesh.
  ag.state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
  ag.targetState = DT_CROWDAGENT_TARGET_NONE;
  ag.active = true;
  return index;
}

// The caller owns the crowd and frees it with dtFreeCrowd; null means that allocation or setup
// failed. The mesh is only borrowed and must outlive the crowd.
dtCrowd* MakeCrowd(int capacity, float maxAgentRadius, dtNavMesh* mesh) {
  dtCrowd* crowd = dtAllocCrowd();
  if (!crowd || !crowd->init(capacity, maxAgentRadius, mesh)) {
    dtFreeCrowd(crowd);
    return nullptr;
  }
  // Each entry starts from Detour's defaults and changes only the sampling pattern, so the weights
  // stay Detour's own.
  for (int i = 0; i < static_cast<int>(std::size(kAvoidanceSampling)); ++i) {
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(i);
    avoidance.adaptiveDivs = kAvoidanceSampling[i].divisions;
    avoidance.adaptiveRings = kAvoidanceSampling[i].rings;
    avoidance.adaptiveDepth = kAvoidanceSampling[i].depth;
    crowd->setObstacleAvoidanceParams(i, &avoidance);
  }
  return crowd;
}

// Recast's build of the navigation data from the geometry.
bool MakeNavData(Geometry& geometry, const NavMeshBuildSettings& s, std::vector<unsigned char>& out, int& polygons) {
  // Lengths become whole cells, rounded so that an agent is never promised more room than there
  // is: height and radius up, climb down. A radius of 0.5 at cell size 0.2 becomes 3 cells, or 0.6
  // units; a climb of 0.4 at cell height 0.1 becomes 4.
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Square units to cells: 2 square units at cell size 0.2 come to about 50 cells.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = 6.f * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;
  const int vertCount = static_cast<int>(geometry.verts.size() / 3);
  const int triCount = static_cast<int>(geometry.areas.size());
  rcCalcBounds(geometry.verts.data(), vertCount, cfg.bmin, cfg.bmax);
  // Raises the grid's top so that its bounds leave standing room over the highest surface.
  cfg.bmax[1] += s.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // The product is taken in 64 bits, since two large sides would overflow an int. The limit of
  // 4096 x 4096 cells is about 819 units a side at cell size 0.2.
  if (cfg.width < 1 || cfg.height < 1 || static_cast<long long>(cfg.width) * cfg.height > 4096LL * 4096LL) {
    Log::Error("NavMeshSystem: the geometry spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
               " cells, too many for one mesh at cell size " + std::to_string(cfg.cs));
    return false;
  }

  BuildContext ctx;
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
      !rcRasterizeTriangles(&ctx, geometry.verts.data(), vertCount, geometry.tris.data(), geometry.areas.data(),
                            triCount, *solid, cfg.walkableClimb)) {
    Log::Error("NavMeshSystem: the geometry could not be rasterised");
    return false;
  }
  // The first filter makes low steps walkable; the next two take away ledges and places without
  // headroom. In this order the steps that were added are tested as well.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    Log::Error("NavMeshSystem: the compact heightfield could not be built");
    return false;
  }
  // The compact heightfield holds its own copy of the spans, so the larger solid one can go before
  // the memory-hungry steps.
  solid.reset();
  // Obstacles are cut out before the erosion, so agents keep their radius from them too.
  const float climb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  // The range is widened by one climb each way so that rounding to cells cannot leave the floor at
  // an obstacle's foot walkable: a box from 0 to 2 with climb 0.4 clears from -0.4 to 2.4. This
  // also clears low obstacle tops that the step filter may have made walkable.
  for (const auto& f : geometry.obstacles)
    rcMarkConvexPolyArea(&ctx, f.verts.data(), static_cast<int>(f.verts.size() / 3), f.minY - climb, f.maxY + climb,
                         RC_NULL_AREA, *chf);
  // The regions grow from the distance field, and that is measured on the eroded area, so the
  // three must run in this order. The border size is 0 because the whole mesh is a single tile.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    Log::Error("NavMeshSystem: the walkable regions could not be built");
    return false;
  }
  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> poly(rcAllocPolyMesh());
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  if (!contours || !poly || !detail ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
      !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly) ||
      !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
    Log::Error("NavMeshSystem: the polygon mesh could not be built");
    return false;
  }
  // Recast counts an empty result as success, so it is caught here and reported with its likely
  // cause.
  if (poly->npolys == 0) {
    Log::Error("NavMeshSystem: no walkable surface is left once the agent's radius and height are taken into account");
    return false;
  }
  // Queries test flags, not areas, so without this step the filter would refuse every polygon.
  for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  // The climb after rounding to cells, so that Detour links by the same step height the mesh was
  // made with.
  params.walkableClimb = climb;
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    Log::Error("NavMeshSystem: the navigation data could not be made (too many vertices for one mesh?)");
    return false;
  }
  // Copied out of Detour's memory into a plain vector, which the cache can keep and write to disk
  // whatever becomes of the mesh.
  out.assign(data, data + size);
  dtFree(data);
  polygons = poly->npolys;
  return true;

}

// A mesh kept in the cache folder between runs: what it was built from,
// its polygon count and its Detour data, then a checksum of all that. A
// file that does not read back whole is ignored and the mesh built anew.
constexpr std::string_view kCacheMagic = "zombie-arena navigation mesh 1\n";
// 64 MiB, the most that ReadFile is asked to take in for a cached mesh.
constexpr std::size_t kMostCachedBytes = 64u << 20;

// 64-bit FNV-1a: each byte is mixed in by xor and then multiplied, wrapping round as unsigned
// numbers do. It names cache files and finds damage in them; it gives no secrecy.
std::uint64_t Checksum(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

// The name is a hash of the key, so another layout or setting normally gets another file. Should
// two keys share a hash, ReadCached still compares the whole key and turns the wrong one down. The
// name takes 28 characters and fits the buffer.
std::filesystem::path CacheFile(const std::filesystem::path& folder, const std::vector<float>& key) {
  const std::string_view bytes(reinterpret_cast<const char*>(key.data()), key.size() * sizeof(float));
  char name[40];
  std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(Checksum(bytes)));
  return folder / "navigation" / name;
}

// Writes the value's bytes as they lie in memory, byte order included, so T must be a plain type.
// Callers cast to a fixed-width type first to keep the layout certain.
template <class T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The counterpart of Put: copies a value off the front and moves the view past it. On too few
// bytes it returns false and leaves both unchanged. memcpy is used because the position in the
// file need not be aligned for T.
template <class T>
bool Take(std::string_view& in, T& value) {
  if (in.size() < sizeof value) return false;
  std::memcpy(&value, in.data(), sizeof value);
  in.remove_prefix(sizeof value);
  return true;
}

// Fills data and polygons only when the whole file holds up; on false both are as they were, and
// the caller builds the mesh.
bool ReadCached(const std::filesystem::path& file, const std::vector<float>& key, std::vector<unsigned char>& data,
                int& polygons) {
  const FileRead read = ReadFile(file, FileSystem::Real(), kMostCachedBytes);
  if (read.status != FileRead::Status::Read || read.bytes.size() < kCacheMagic.size() + sizeof(std::uint64_t))
    return false;
  // The length test above keeps this subtraction from wrapping round on a short file. The last
  // eight bytes are the checksum of everything before them.
  std::string_view body(read.bytes.data(), read.bytes.size() - sizeof(std::uint64_t));
  std::uint64_t sum = 0;
  std::memcpy(&sum, body.data() + body.size(), sizeof sum);
  if (sum != Checksum(body) || body.substr(0, kCacheMagic.size()) != kCacheMagic) return false;
  body.remove_prefix(kCacheMagic.size());
  std::uint64_t keySize = 0, dataSize = 0;
  std::int32_t version = 0, count = 0;
  // The order matters: once keySize equals key.size(), the multiplication and the comparison are
  // bounded by a key already in memory, not by a number from the file. The version ties the data
  // to the Detour format in use.
  if (!Take(body, version) || version != DT_NAVMESH_VERSION || !Take(body, keySize) || keySize != key.size() ||
      body.size() < keySize * sizeof(float) ||
      std::memcmp(body.data(), key.data(), keySize * sizeof(float)) != 0)
    return false;
  body.remove_prefix(keySize * sizeof(float));
  // What is left must be exactly the data, so a file with bytes too few or too many is refused.
  if (!Take(body, count) || !Take(body, dataSize) || dataSize != body.size() || count <= 0) return false;
  data.assign(body.begin(), body.end());
  polygons = count;
  return true;
}

void WriteCached(const std::filesystem::path& file, const std::vector<float>& key,
                 const std::vector<unsigned char>& data, int polygons) {
  // The order of fields must match ReadCached: magic, Detour version, key length, key, polygon
  // count, data length, data, checksum. A change to this layout needs a new magic line so that
  // older files are passed over.
  std::string bytes(kCacheMagic);
  Put(bytes, static_cast<std::int32_t>(DT_NAVMESH_VERSION));
  Put(bytes, static_cast<std::uint64_t>(key.size()));
  bytes.append(reinterpret_cast<const char*>(key.data()), key.size() * sizeof(float));
  Put(bytes, static_cast<std::int32_t>(polygons));
  Put(bytes, static_cast<std::uint64_t>(data.size()));
  bytes.append(reinterpret_cast<const char*>(data.data()), data.size());
  // The sum is worked out before Put appends it, so it covers everything but itself.
  Put(bytes, Checksum(bytes));
  std::error_code ec;
  // The error code is not looked at: if the folder cannot be made, the write below fails and logs
  // the reason.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::string error;
  // Only time is lost when it cannot be kept: the next run builds it again.
  if (!WriteFileAtomically(file, bytes, &error)) Log::Info("NavMeshSystem: the mesh is not kept for next time: " + error);
}

}  // namespace

// Owns the Detour objects of one built mesh. It is replaced as a whole by Build and dropped by
// Clear, so a null detour_ means there is no mesh.
struct NavMeshSystem::Detour {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  // Slots in the present crowd; GrowCrowd raises it up to settings_.maxAgents.
  int capacity = 0;
  int firstFree = 0;  // no slot below it is free
  // Kept so that a grown crowd is set up with the same radius.
  float maxAgentRadius = 0.f;
  dtQueryFilter filter;
  int polygons = 0;

  Detour() = default;
  Detour(const Detour&) = delete;
  Detour& operator=(const Detour&) = delete;
  // Crowd and query point into the mesh, so the mesh goes last. Detour's free functions accept
  // null, which covers a half-finished Build.
  ~Detour() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
};

NavMeshSystem::NavMeshSystem(World& world) : System(world) {}

NavMeshSystem::~NavMeshSystem() { Clear(); }

int NavMeshSystem::polygonCount() const { return detour_ ? detour_->polygons : 0; }

dtNavMesh* NavMeshSystem::detourMesh() const { return detour_ ? detour_->mesh : nullptr; }

std::size_t NavMeshSystem::crowdSize() const {
  return static_cast<std::size_t>(
      std::count_if(agents_.begin(), agents_.end(), [](const NavMeshAgent* a) { return a->crowdIndex_ >= 0; }));
}

// Takes the agents off the mesh but keeps them in agents_, so the next Build can let them join
// again. Their destinations are dropped with the mesh.
void NavMeshSystem::Clear() {
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->hasDestination_ = false;
    a->arrived_ = false;
  }
  // The slots are not freed one by one, since the crowd goes as a whole.
  detour_.reset();
}

// The old mesh goes first, so a Build that returns false leaves the system without any mesh and
// the agents without slots.
bool NavMeshSystem::Build(const NavMeshBuildSettings& settings) {
  Clear();
  settings_ = settings;
  NavMeshBuildSettings& s = settings_;
  // MakeNavData divides by both sizes, so zero and negative values are raised before anything uses
  // them, the key included.
  s.cellSize = std::max(s.cellSize, 0.01f);
  s.cellHeight = std::max(s.cellHeight, 0.01f);

  Geometry geometry;
  std::vector<NavMeshSource*> sources = world().FindObjectsOfType<NavMeshSource>();
  std::erase_if(sources, [](const NavMeshSource* src) { return !src->enabled(); });
  // The stable form keeps the sources' order within each half, so an unchanged scene gives the
  // same key.
  std::stable_partition(sources.begin(), sources.end(), [](const NavMeshSource* src) { return src->walkable(); });
  // After the partition the front element tells whether there is any walkable source at all.
  if (sources.empty() || !sources.front()->walkable()) {
    Log::Error("NavMeshSystem: nothing to build from: no walkable NavMeshSource in the scene");
    return false;
  }
  for (const NavMeshSource* src : sources) geometry.AddBox(*src, s.agentMaxSlope);

  // The same arena (the geometry and the settings it is built with) gives
  // the same mesh: a level's load reuses the one built before.
  std::vector<float> key = geometry.Key(s);
  // Compared at the end, so that the log speaks of a build only when one took place and not when a
  // cached mesh was used.
  const int builtBefore = meshesBuilt_;
  auto cached = std::find_if(cache_.begin(), cache_.end(), [&key](const NavData& d) { return d.key == key; });
  if (cached == cache_.end()) {
    NavData made;
    // Kept from an earlier run, else built (and kept for the next).
    const std::filesystem::path& folder = world().app().cachePath();
    // An empty path stands for no cache folder; the mesh is then kept in memory only.
    const std::filesystem::path file = folder.empty() ? std::filesystem::path() : CacheFile(folder, key);
    if (file.empty() || !ReadCached(file, key, made.data, made.polygons)) {
      if (!MakeNavData(geometry, s, made.data, made.polygons)) return false;
      ++meshesBuilt_;
      if (!file.empty()) WriteCached(file, key, made.data, made.polygons);
    }
    made.key = std::move(key);
    // The front is the layout unused for longest. With A B C D kept, a hit on B gives A C D B, and
    // the next new layout drops A.
    if (cache_.size() >= kCachedLayouts) cache_.erase(cache_.begin());
    cache_.push_back(std::move(made));
    cached = cache_.end() - 1;
  } else {
    std::rotate(cached, cached + 1, cache_.end());  // the newest last, the oldest goes first
    cached = cache_.end() - 1;
  }
  const NavData& nav = *cached;
  const int size = static_cast<int>(nav.data.size());
  // Detour frees this block itself and writes its links into it, so it gets a copy of its own and
  // the cached bytes stay as built.
  auto* data = static_cast<unsigned char*>(dtAlloc(nav.data.size(), DT_ALLOC_PERM));
  if (!data) return false;
  std::copy(nav.data.begin(), nav.data.end(), data);

  auto detour = std::make_unique<Detour>();
  detour->mesh = dtAllocNavMesh();
  // With DT_TILE_FREE_DATA the mesh owns the block once init succeeds. When it fails, ownership
  // has not passed on and the block is freed here.
  if (!detour->mesh || dtStatusFailed(detour->mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    Log::Error("NavMeshSystem: the navigation mesh could not be set up");
    return false;
  }
  detour->query = dtAllocNavMeshQuery();
  // A maxAgents of 256 starts with 64 slots, 10 starts with 10, and 0 or less still gives one.
  detour->capacity = std::clamp(s.maxAgents, 1, kFirstCrowdSize);
  detour->maxAgentRadius = std::max(s.maxAgentRadius, s.agentRadius);
  detour->crowd = MakeCrowd(detour->capacity, detour->maxAgentRadius, detour->mesh);
  // A return from here on frees everything through the Detour destructor, and detour_ is still
  // null.
  if (!detour->query || dtStatusFailed(detour->query->init(detour->mesh, kQueryNodes)) || !detour->crowd) {
    Log::Error("NavMeshSystem: the crowd could not be set up");
    return false;
  }
  detour->filter.setIncludeFlags(kWalkFlag);
  detour->filter.setExcludeFlags(0);
  detour->polygons = nav.polygons;
  detour_ = std::move(detour);
  if (meshesBuilt_ != builtBefore)
    Log::Info("NavMeshSystem: built " + std::to_string(detour_->polygons) + " polygons from " +
              std::to_string(sources.size()) + " sources");

  // Agents enabled before there was a mesh get their slots here, each at the mesh point nearest
  // its transform.
  for (NavMeshAgent* a : agents_) Join(*a, a->transform().position());
  return true;
}

// --- queries ------------------------------------------------------------------

bool NavMeshSystem::Nearest(Vector3 point, Vector3 halfExtents, Vector3& onMesh, unsigned& polygon) const {
  // onMesh and polygon are written only on success.
  if (!detour_) return false;
  const float center[3] = {point.x, point.y, point.z};
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  dtPolyRef ref = 0;
  float nearest[3];
  // Finding nothing in the box is not a failure to Detour: it succeeds with a reference of 0, so
  // both are tested.
  if (dtStatusFailed(detour_->query->findNearestPoly(center, extents, &detour_->filter, &ref, nearest)) || !ref)
    return false;
  onMesh = V(nearest);
  polygon = ref;
  return true;
}

bool NavMeshSystem::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance) const {
  hit = NavMeshHit{};
  Vector3 onMesh;
  unsigned ref = 0;
  // Written as a negation so that NaN is refused along with zero and negative distances.
  if (!(maxDistance > 0) || !Nearest(source, {maxDistance, maxDistance, maxDistance}, onMesh, ref)) return false;
  const float distance = Vector3::Distance(source, onMesh);
  // The search covers a cube, whose corners lie further off than maxDistance. With a distance of
  // 2, a point 1.9 away along both x and z is in the cube but about 2.69 away, and is refused.
  if (distance > maxDistance) return false;
  hit.position = onMesh;
  hit.distance = distance;
  hit.hit = true;
  return true;
}

// True means blocked, as hit.hit does. A ray that cannot start counts as blocked where it stands,
// with distance 0 and no normal.
bool NavMeshSystem::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const {
  hit = NavMeshHit{};
  Vector3 start;
  unsigned startRef = 0;
  if (!Nearest(from, settings_.searchExtents, start, startRef)) {
    hit.position = from;
    hit.hit = true;
    return true;
  }
  const float s[3] = {start.x, start.y, start.z};
  const float e[3] = {to.x, to.y, to.z};
  float t = 0.f, normal[3] = {0, 0, 0};
  dtPolyRef path[kMaxPathPolygons];
  int count = 0;
  if (dtStatusFailed(detour_->query->raycast(startRef, s, e, &detour_->filter, &t, normal, path, &count,
                                             kMaxPathPolygons))) {
    hit.position = start;
    hit.hit = true;
    return true;
  }
  // Detour sets t to FLT_MAX when the ray reaches its end without meeting an edge.
  if (t == FLT_MAX) {
    hit.position = to;
    hit.distance = Vector3::Distance(start, to);
    return false;
  }
  // t is the fraction of the way from the snapped start: 0.25 on a ray of 8 units is a hit after
  // 2.
  hit.position = Vector3::LerpUnclamped(start, to, t);
  hit.normal = V(normal);
  hit.distance = Vector3::Distance(start, hit.position);
  hit.hit = true;
  return true;
}

// True only for a route that goes all the way. When the target cannot be reached, corners still
// holds the way to the nearest point found and the result is false; corners is empty when either
// end is off the mesh.
bool NavMeshSystem::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
  corners.clear();
  Vector3 start, end;
  unsigned startRef = 0, endRef = 0;
  if (!Nearest(from, settings_.searchExtents, start, startRef) || !Nearest(to, settings_.searchExtents, end, endRef))
    return false;
  const float s[3] = {start.x, start.y, start.z};
  float e[3] = {end.x, end.y, end.z};
  dtPolyRef polys[kMaxPathPolygons];
  int count = 0;
  const dtStatus status =
      detour_->query->findPath(startRef, endRef, s, e, &detour_->filter, polys, &count, kMaxPathPolygons);
  if (dtStatusFailed(status) || count == 0) return false;
  const bool complete = polys[count - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
  // The route stops in another polygon than the target's, so its end is moved to the point of that
  // polygon nearest the target.
  if (polys[count - 1] != endRef) {
    float closest[3];
    if (dtStatusSucceed(detour_->query->closestPointOnPoly(polys[count - 1], e, closest, nullptr))) dtVcopy(e, closest);
  }
  float straight[kMaxPathPolygons * 3];
  int straightCount = 0;
  if (dtStatusFailed(detour_->query->findStraightPath(s, e, polys, count, straight, nullptr, nullptr, &straightCount,
                                                      kMaxPathPolygons)))
    return false;
  // Each corner takes three floats, and the first is the start itself.
  for (int i = 0; i < straightCount; ++i) corners.push_back(V(straight + i * 3));
  return complete;
}

// --- agents -------------------------------------------------------------------

namespace {

// maxSpeed is passed separately from the agent's own speed because braking sends a lower one. All
// flags are set afresh here, so what Frame changed in them is lost with each push.
dtCrowdAgentParams ParamsOf(NavMeshAgent& agent, float radius, float height, float acceleration, float maxSpeed) {
  dtCrowdAgentParams p{};
  p.radius = radius;
  p.height = height;
  p.maxAcceleration = acceleration;
  p.maxSpeed = maxSpeed;
  // Ranges scale with the agent's size: a radius of 0.5 looks 6 units around for neighbours and
  // edges, and 15 along its path for shortcuts.
  p.collisionQueryRange = radius * 12.f;
  p.pathOptimizationRange = radius * 30.f;
  p.separationWeight = 2.f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  // The crowd's avoidance settings are kept in quality order, low first.
  const int quality = static_cast<int>(agent.obstacleAvoidanceType()) -
                      static_cast<int>(ObstacleAvoidanceType::LowQualityObstacleAvoidance);
  // High gives 3 and low gives 0, while no avoidance gives -1 and gets neither flag. The index is
  // still raised to 0 below, as -1 would become 255 in an unsigned char.
  if (quality >= 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = static_cast<unsigned char>(std::max(quality, 0));
  p.queryFilterType = 0;
  p.userData = &agent;
  return p;
}

// Clears the wanted velocities along with the actual one; otherwise the crowd would only slow the
// agent by its acceleration and let it glide on.
void ZeroVelocity(dtCrowdAgent& ag) {
  dtVset(ag.vel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
  dtVset(ag.dvel, 0, 0, 0);
  ag.desiredSpeed = 0;
}

}  // namespace

void NavMeshSystem::AddAgent(NavMeshAgent& agent) {
  // listed_ spares a search through agents_ for duplicates, so thousands can be enabled without
  // each scanning the list.
  if (!agent.listed_) {
    agent.listed_ = true;
    agents_.push_back(&agent);
  }
  if (detour_) Join(agent, agent.transform().position());
}

// The destination goes too, so an agent enabled again stands still until it is given a new one.
void NavMeshSystem::RemoveAgent(NavMeshAgent& agent) {
  Leave(agent);
  agent.hasDestination_ = false;
  agent.arrived_ = false;
  if (agent.listed_) std::erase(agents_, &agent);
  agent.listed_ = false;
}

void NavMeshSystem::Join(NavMeshAgent& agent, Vector3 at) {
  // Does nothing for an agent that already has a slot, so whoever wants to move one must call
  // Leave first.
  if (!detour_ || agent.crowdIndex_ >= 0) return;
  Vector3 onMesh;
  unsigned ref = 0;
  if (!Nearest(at, settings_.searchExtents, onMesh, ref)) {
    Log::Warning("NavMeshAgent on '" + agent.name() + "': no navigation mesh near " + Describe(at) +
                 "; it stays off the mesh");
    return;
  }
  const float pos[3] = {onMesh.x, onMesh.y, onMesh.z};
  const dtCrowdAgentParams params = ParamsOf(agent, agent.radius_, agent.height_, agent.acceleration_, agent.speed_);
  int index = AddToCrowd(*detour_->crowd, detour_->firstFree, pos, params);
  // One growth is enough, since a grown crowd has at least one slot more than before.
  if (index < 0 && GrowCrowd()) index = AddToCrowd(*detour_->crowd, detour_->firstFree, pos, params);
  if (index < 0) {
    Log::Warning("NavMeshAgent on '" + agent.name() + "': the crowd is full (" + std::to_string(settings_.maxAgents) +
                 " agents)");
    return;
  }
  agent.crowdIndex_ = index;
  // The parameters just sent carry the full speed, so no braking cap is in force.
  agent.speedCap_ = -1.f;
  agent.transform().SetPosition(onMesh);
  // Read back from the transform instead of copied from onMesh: Frame compares it with position(),
  // and rounding through a parent must not look like a move.
  agent.placed_ = agent.transform().position();
  // Reached when an agent is placed anew in the middle of a walk; its new slot knows nothing of
  // the target and has to be told.
  if (agent.hasDestination_ && !agent.arrived_ && !agent.isStopped_) RequestDestination(agent);
}

// Swaps in a larger crowd, so pointers and references to dtCrowdAgent do not survive a call to
// this or to Join.
bool NavMeshSystem::GrowCrowd() {
  Detour& d = *detour_;
  if (d.capacity >= settings_.maxAgents) return false;
  // Doubles up to the most allowed: with maxAgents 200 the sizes run 64, 128, 200. The doubling is
  // done in 64 bits so that it cannot overflow.
  const int capacity = static_cast<int>(std::min<long long>(2LL * d.capacity, settings_.maxAgents));
  dtCrowd* grown = MakeCrowd(capacity, d.maxAgentRadius, d.mesh);
  if (!grown) return false;
  // Every agent moves over where it stands, as fast as it goes, to where it was going.
  int firstFree = 0;
  for (NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ < 0) continue;
    const dtCrowdAgent& was = *d.crowd->getAgent(a->crowdIndex_);
    // Slots are handed out from 0 in the order of agents_, so indices may change. The copied
    // parameters include any braking cap, which keeps speedCap_ true.
    const int index = AddToCrowd(*grown, firstFree, was.npos, was.params);
    dtCrowdAgent& now = *grown->getEditableAgent(index);
    dtVcopy(now.vel, was.vel);
    dtVcopy(now.nvel, was.nvel);
    dtVcopy(now.dvel, was.dvel);
    now.desiredSpeed = was.desiredSpeed;
    // The other states hold no usable target. For the rest the path is sought again, since the
    // corridor is not carried over.
    if (was.targetState != DT_CROWDAGENT_TARGET_NONE && was.targetState != DT_CROWDAGENT_TARGET_FAILED &&
        was.targetState != DT_CROWDAGENT_TARGET_VELOCITY)
      grown->requestMoveTarget(index, was.targetRef, was.targetPos);
    a->crowdIndex_ = index;
  }
  // Freed only now, because the loop reads each agent's old state from it.
  dtFreeCrowd(d.crowd);
  d.crowd = grown;
  d.firstFree = firstFree;
  d.capacity = capacity;
  return true;
}

void NavMeshSystem::Leave(NavMeshAgent& agent) {
  if (detour_ && agent.crowdIndex_ >= 0) {
    detour_->crowd->removeAgent(agent.crowdIndex_);
    // Keeps the rule that no slot below firstFree is free: when slot 12 leaves while it stands at
    // 40, it drops to 12.
    detour_->firstFree = std::min(detour_->firstFree, agent.crowdIndex_);
  }
  agent.crowdIndex_ = -1;
}

bool NavMeshSystem::SetDestination(NavMeshAgent& agent, Vector3 target) {
  Vector3 onMesh;
  unsigned ref = 0;
  if (!Nearest(target, settings_.searchExtents, onMesh, ref)) {
    Log::Warning("NavMeshAgent on '" + agent.name() + "': no navigation mesh near the destination " + Describe(target));
    return false;
  }
  // The same destination again (a caller that sets it every frame) keeps the path it has.
  const bool same = agent.hasDestination_ && (onMesh - agent.destination_).sqrMagnitude() < 1e-6f;
  agent.destination_ = onMesh;
  agent.hasDestination_ = true;
  // Same means within 0.001 units, compared as squares. An arrived agent that gets its own
  // destination again stays arrived and does not set off.
  if (same) return true;
  agent.arrived_ = false;
  // The destination is kept without a request; clearing the stopped flag asks for the path.
  if (agent.isStopped_) return true;
  return RequestDestination(agent);
}

bool NavMeshSystem::RequestDestination(NavMeshAgent& agent) {
  if (!detour_ || agent.crowdIndex_ < 0) return false;
  Vector3 onMesh;
  unsigned ref = 0;
  // Only the point is stored with the agent, so its polygon is looked up again for each request.
  if (!Nearest(agent.destination_, settings_.searchExtents, onMesh, ref)) return false;
  const float pos[3] = {onMesh.x, onMesh.y, onMesh.z};
  // Lifts a braking cap left from the last walk, which would otherwise hold the agent back at the
  // start of this one.
  PushParameters(agent, agent.speed_);
  // This only places the request. Later crowd updates find the path, and Pending is true until
  // then.
  return detour_->crowd->requestMoveTarget(agent.crowdIndex_, ref, pos);
}

bool NavMeshSystem::Warp(NavMeshAgent& agent, Vector3 position) {
  if (!detour_) return false;
  // Leave comes first because Join ignores an agent with a slot, and the destination is cleared
  // before Join because Join would ask for it again. Where no mesh is near, the agent ends up
  // without a slot and its transform is not moved.
  Leave(agent);
  agent.hasDestination_ = false;
  agent.arrived_ = false;
  Join(agent, position);
  return agent.crowdIndex_ >= 0;
}

// Stops the agent at once and drops the crowd's target, but leaves hasDestination_ alone, so that
// stopping and arriving can both be undone by a new request.
void NavMeshSystem::Halt(NavMeshAgent& agent) {
  if (!detour_ || agent.crowdIndex_ < 0) return;
  detour_->crowd->resetMoveTarget(agent.crowdIndex_);
  ZeroVelocity(*detour_->crowd->getEditableAgent(agent.crowdIndex_));
}

void NavMeshSystem::PushParameters(NavMeshAgent& agent, float maxSpeed) {
  if (!detour_ || agent.crowdIndex_ < 0) return;
  // Remembers a cap only when it is below the agent's own speed, and -1 otherwise: at speed 3.5,
  // pushing 2 stores 2 and pushing 3.5 stores -1. Brake uses this to tell whether there is a cap
  // to lift.
  agent.speedCap_ = maxSpeed < agent.speed_ ? maxSpeed : -1.f;
  const dtCrowdAgentParams params = ParamsOf(agent, agent.radius_, agent.height_, agent.acceleration_, maxSpeed);
  detour_->crowd->updateAgentParameters(agent.crowdIndex_, &params);
}

void NavMeshSystem::ClampSpeed(NavMeshAgent& agent) {
  if (!detour_ || agent.crowdIndex_ < 0) return;
  PushParameters(agent, agent.speed_);
  dtCrowdAgent& ag = *detour_->crowd->getEditableAgent(agent.crowdIndex_);
  const float now = dtVlen(ag.vel);
  // Scaling all three velocities by the same factor keeps the direction: moving at 3.5 with a new
  // speed of 1.75, each is halved. Left to itself the crowd would slow down only as fast as the
  // acceleration allows.
  if (now > agent.speed_ && now > 0) {
    const float scale = agent.speed_ / now;
    dtVscale(ag.vel, ag.vel, scale);
    dtVscale(ag.nvel, ag.nvel, scale);
    dtVscale(ag.dvel, ag.dvel, scale);
  }
}

float NavMeshSystem::RemainingDistance(const NavMeshAgent& agent) const {
  if (!agent.hasDestination_ || !detour_ || agent.crowdIndex_ < 0) return 0.f;
  const dtCrowdAgent& ag = *detour_->crowd->getAgent(agent.crowdIndex_);
  const Vector3 pos = V(ag.npos);
  // After arrival the crowd has no target, so the distance is taken to the point where the path
  // ended. That can lie short of destination_ when the destination could not be reached.
  if (agent.arrived_) return Vector3::Distance(pos, agent.pathEnd_);
  // With no path to measure along, the straight line to the destination stands in for it.
  if (agent.isStopped_ || ag.targetState != DT_CROWDAGENT_TARGET_VALID || ag.ncorners == 0)
    return Vector3::Distance(pos, agent.destination_);
  float sum = 0.f;
  Vector3 last = pos;
  // With corners 3 units off and then 4 more, and the target 10 beyond the last one, the result is
  // 3 + 4 + 10 = 17. When the last corner is the path's end, nothing is added to the 7.
  for (int i = 0; i < ag.ncorners; ++i) {
    const Vector3 corner = V(ag.cornerVerts + i * 3);
    sum += Vector3::Distance(last, corner);
    last = corner;
  }
  // Only the next few corners are known; the rest is counted as the crow flies.
  if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) sum += Vector3::Distance(last, V(ag.corridor.getTarget()));
  return sum;
}

Vector3 NavMeshSystem::Velocity(const NavMeshAgent& agent) const {
  if (!detour_ || agent.crowdIndex_ < 0) return Vector3::zero();
  return V(detour_->crowd->getAgent(agent.crowdIndex_)->vel);
}

// While this holds, RemainingDistance is only a straight line. Braking and arrival wait for it to
// end, or an agent just across a wall from its destination would count as there.
bool NavMeshSystem::Pending(const NavMeshAgent& agent) const {
  if (!detour_ || agent.crowdIndex_ < 0) return false;
  const unsigned char state = detour_->crowd->getAgent(agent.crowdIndex_)->targetState;
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void NavMeshSystem::Brake(NavMeshAgent& agent) {
  float cap = agent.speed_;
  if (agent.autoBraking_ && !Pending(agent)) {
    // The speed from which the agent's own acceleration stops it at the stopping distance.
    const float left = RemainingDistance(agent) - BrakingTarget(agent.stoppingDistance_);
    // From v * v = 2 * a * d: with acceleration 8 and 0.25 units left the cap is 2, while 1 unit
    // left gives 4, above a speed of 3.5, and changes nothing. Past the target, left is negative
    // and the cap becomes 0.
    cap = std::min(cap, std::sqrt(2.f * agent.acceleration_ * std::max(left, 0.f)));
  }
  const bool capped = cap < agent.speed_;
  // Parameters are sent only when a cap applies or an earlier one must be lifted, which spares
  // agents in mid-walk a copy each frame.
  if (capped || agent.speedCap_ >= 0.f) PushParameters(agent, cap);
}

void NavMeshSystem::Arrive(NavMeshAgent& agent) {
  dtCrowdAgent& ag = *detour_->crowd->getEditableAgent(agent.crowdIndex_);
  // Taken from the corridor and not from destination_, because a partial path ends elsewhere, and
  // the distance after arrival must be measured from where the agent really got to.
  agent.pathEnd_ = V(ag.corridor.getTarget());
  Halt(agent);
  // Lifts the braking cap, so an agent shoved away later walks back at full speed.
  PushParameters(agent, agent.speed_);
  agent.arrived_ = true;
}

void NavMeshSystem::WriteBack(NavMeshAgent& agent, float deltaTime) {
  const dtCrowdAgent& ag = *detour_->crowd->getAgent(agent.crowdIndex_);
  Transform& t = agent.transform();
  const Vector3 flat{ag.vel[0], 0.f, ag.vel[2]};
  // Below 0.01 units per second the direction is mostly noise, and a zero vector has none, so the
  // agent keeps facing as it did. Height is left out so that slopes do not tilt it.
  const bool turning = flat.sqrMagnitude() > 1e-4f && agent.angularSpeed_ > 0.f;
  // In degrees: 120 per second over a frame of 1/60 second allows a turn of 2.
  const float maxTurn = agent.angularSpeed_ * deltaTime;
  const Transform* parent = t.parent();
  if (!parent) {
    t.SetPosition(V(ag.npos));
    agent.placed_ = t.position();
    if (turning) t.SetRotation(Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(flat), maxTurn));
    return;
  }
  // As SetPosition, position(), rotation() and SetRotation do, from the parent's pose read once.
  Vector3 at, scale;
  Quaternion turn;
  parent->GetWorldPose(at, turn, scale);
  const Vector3 local = Transform::InverseTransformPoint(V(ag.npos), at, turn, scale);
  t.SetLocalPosition(local);
  // Worked back through the parent as position() would do it, so that the next frame compares
  // equal values and does not take rounding for an outside move.
  agent.placed_ = Transform::TransformPoint(local, at, turn, scale);
  if (turning)
    t.SetLocalRotation(Quaternion::Inverse(turn) * Quaternion::RotateTowards(turn * t.localRotation(),
                                                                             Quaternion::LookRotation(flat), maxTurn));
}

void NavMeshSystem::Frame() {
  if (!detour_ || agents_.empty()) return;
  const float dt = world().time().deltaTime();
  if (!(dt > 0.f)) return;  // paused: nothing walks

  // A crowd's agents, their roots and their crowd entries lie all over the
  // heap: the agents a few places ahead are asked for, then what each pass
  // reads of the ones a little nearer, while this one is seen to.
  const auto fetchAhead = [this, n = agents_.size()](std::size_t i) {
    // Two distances, because the agent itself must be in the cache before its transform and slot
    // can be read from it: it is asked for four places ahead and read two places ahead.
    if (i + 4 < n) __builtin_prefetch(agents_[i + 4]);
    if (i + 2 >= n) return;
    const NavMeshAgent& ahead = *agents_[i + 2];
    PrefetchLines(&ahead.transform(), 128);  // its placements and kept pose
    if (ahead.crowdIndex_ < 0) return;
    const dtCrowdAgent& ag = *detour_->crowd->getAgent(ahead.crowdIndex_);
    __builtin_prefetch(&ag.corridor);            // where its path ends
    PrefetchLines(ag.npos, sizeof(float) * 15);  // where it is and how it moves
    // Covers the stretch from cornerVerts up to and including targetState, so it relies on the
    // order of members in dtCrowdAgent, as do the 15 floats from npos on.
    PrefetchLines(ag.cornerVerts, static_cast<std::size_t>(reinterpret_cast<const char*>(&ag.targetState + 1) -
                                                           reinterpret_cast<const char*>(ag.cornerVerts)));
  };

  for (std::size_t i = 0, n = agents_.size(); i < n; ++i) {
    fetchAhead(i);
    NavMeshAgent* a = agents_[i];
    if (a->crowdIndex_ < 0) continue;
    // Moved by something else since the last frame: place it anew there.
    const Vector3 now = a->transform().position();
    // More than 0.01 units from where the system last put it. The new slot begins at rest, and
    // Join asks for the destination again if the agent was walking.
    if ((now - a->placed_).sqrMagnitude() > 1e-4f) {
      Leave(*a);
      Join(*a, now);
      if (a->crowdIndex_ < 0) continue;
    }
    // Brake must come before the flag is changed below, since pushing parameters sets all flags
    // afresh.
    if (a->hasDestination_ && !a->arrived_ && !a->isStopped_) Brake(*a);
    // One with no target stands still (no desired velocity): weighing
    // candidate velocities round zero would only find zero again.
    if (a->obstacleAvoidanceType_ != ObstacleAvoidanceType::NoObstacleAvoidance) {
      dtCrowdAgent& ag = *detour_->crowd->getEditableAgent(a->crowdIndex_);
      // Separation is left on, so a standing agent still gives way to those close to it. The flag
      // returns in the first frame in which the agent has a target.
      if (ag.targetState == DT_CROWDAGENT_TARGET_NONE)
        ag.params.updateFlags = static_cast<unsigned char>(ag.params.updateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE);
      else ag.params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
  }

  // Moves the whole crowd once, with the speeds and flags set above; arrivals are judged
  // afterwards on the new positions.
  detour_->crowd->update(dt, nullptr);

  for (std::size_t i = 0, n = agents_.size(); i < n; ++i) {
    fetchAhead(i);
    NavMeshAgent* a = agents_[i];
    if (a->crowdIndex_ < 0) continue;
    if (a->hasDestination_ && !a->isStopped_ && !Pending(*a)) {
      const float left = RemainingDistance(*a);
      // Arriving and walking back use different limits so that an agent at the edge does not
      // switch each frame: with a stopping distance of 1 it arrives at 1 and sets off again only
      // beyond 1.1.
      if (!a->arrived_ && left <= ArrivalDistance(a->stoppingDistance_)) {
        Arrive(*a);
      } else if (a->arrived_ && left > ArrivalDistance(a->stoppingDistance_) + kRewalkMargin) {
        a->arrived_ = false;  // shoved out of reach: walk back
        RequestDestination(*a);
      }
    }
    // Runs for standing agents too, as the crowd may have pushed them. It comes after Arrive, so
    // an agent that has just stopped no longer turns.
    WriteBack(*a, dt);
  }
}

}  // namespace engine
