#pragma once
#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/MeshData.h"

namespace engine {

// How the pieces a builder adds are coloured (see MeshVertex).
struct MeshPaint {
  Vector3 tint{1, 1, 1};
  float base = 1;    // share of the renderer's base colour
  float detail = 0;  // share of its detail colour
  static MeshPaint Base(Vector3 tint = {1, 1, 1}) { return {tint, 1, 0}; }
  static MeshPaint Detail(Vector3 tint = {1, 1, 1}) { return {tint, 0, 1}; }
  static MeshPaint Own(Vector3 tint) { return {tint, 0, 0}; }
};

// Ends of a capsule closed flat: an end hidden in a sleeve or a shoe needs no
// dome, and a lid is a few triangles where a dome is many.
struct CapsuleLids {
  bool a = false, b = false;
};

// Builds a mesh out of simple pieces: the primitives and the game's
// procedural models. Triangles may come in any order; each is wound to face
// the way its vertices' normals point.
class MeshBuilder {
 public:
  std::uint16_t Vertex(Vector3 position, Vector3 normal, float u = 0, float v = 0);
  void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c);
  void QuadFace(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d);

  // The paint and placement of the pieces added from now on.
  void SetPaint(MeshPaint paint) { paint_ = paint; }
  void SetPlacement(Vector3 position, Quaternion rotation = Quaternion::identity(), Vector3 scale = {1, 1, 1});

  // Pieces, in the placement's space.
  void Box(Vector3 centre, Vector3 size);
  // A flat face towards +z, seen from the front only (an eye, a row of teeth).
  void Card(Vector3 centre, float width, float height);
  void Ellipsoid(Vector3 centre, Vector3 radii, int segments = 10, int rings = 6);
  // A rounded limb from a to b, each end a dome of `capRings` rings or a lid.
  void Capsule(Vector3 a, Vector3 b, float radius, int segments = 8, int capRings = 2, CapsuleLids lids = {});
  // An open tube round y from y0 up to y1 with elliptic rings; its lower
  // rim is torn into `tatters` points reaching down to `tear` below y0.
  void Tube(float y0, float y1, Vector3 radii, int segments, int tatters, float tear, std::uint32_t seed);
  // Another mesh, placed and painted as the pieces are.
  void Append(const MeshData& mesh);

  std::size_t vertexCount() const { return data_.vertices.size(); }
  MeshData Take();

 private:
  Vector3 At(std::uint16_t i) const;
  Vector3 NormalAt(std::uint16_t i) const;
  std::uint16_t Placed(Vector3 local, Vector3 normal, float u, float v);

  MeshData data_;
  MeshPaint paint_;
  Vector3 position_;
  Quaternion rotation_ = Quaternion::identity();
  Vector3 scale_{1, 1, 1};
};

}  // namespace engine
