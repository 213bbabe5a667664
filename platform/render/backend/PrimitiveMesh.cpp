/*
 * Generates the geometry of the built-in shapes and decides which of them stands in for a mesh.
 * Build picks a generator by kind: sphere, capsule and cylinder describe a profile of rings that
 * Revolve turns about the y axis, while box, quad and plane feed a MeshBuilder directly. DrawnKind
 * comes before Build for named meshes, as it turns a name into one of the shapes.
 */
#include "platform/render/backend/PrimitiveMesh.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/math/Vector3.h"
#include "platform/render/MeshBuilder.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

MeshData Box() {
  MeshBuilder b;
  b.Box({0, 0, 0}, {1, 1, 1});
  return b.Take();
}

// A surface of revolution about y from a profile of (radius, height, normal
// angle from the equator) rings; flat caps where the profile ends at a radius.
MeshData Revolve(const std::vector<Vector3>& rings, int segments, bool caps) {
  MeshBuilder b;
  // The profile must hold at least one ring and run from the bottom up: v goes from 0 at low to 1
  // at high, and listed the other way it would be 0 throughout.
  const float low = rings.front().y, high = rings.back().y;
  std::vector<std::uint16_t> previous, current;
  for (std::size_t r = 0; r < rings.size(); ++r) {
    const float radius = rings[r].x, height = rings[r].y, lat = rings[r].z;
    current.clear();
    // One vertex more than there are segments: the last stands where the first does but has u = 1,
    // so the texture does not run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vector3 around{std::sin(a), 0, std::cos(a)};
      // At angle 0 the normal points straight out, at a quarter turn straight up.
      const Vector3 n = around * std::cos(lat) + Vector3::up() * std::sin(lat);
      current.push_back(b.Vertex(around * radius + Vector3::up() * height, n,
                                 static_cast<float>(s) / static_cast<float>(segments),
                                 high > low ? (height - low) / (high - low) : 0.f));
    }
    if (r > 0) {
      for (int s = 0; s < segments; ++s) {
        // Joins this ring to the one before; at a pole, where the radius is 0, the quad shrinks to
        // a triangle.
        b.QuadFace(previous[s], previous[s + 1], current[s + 1], current[s]);
      }
    }
    std::swap(previous, current);
  }
  if (caps) {
    // Caps get vertices of their own, since sharing the side's would bend the light round the rim.
    // The sign of y picks the normal, so a capped profile has to reach from below 0 to above it.
    for (const Vector3& ring : {rings.front(), rings.back()}) {
      const Vector3 n = ring.y > 0 ? Vector3::up() : Vector3::down();
      const std::uint16_t centre = b.Vertex(Vector3::up() * ring.y, n, 0.5f, 0.5f);
      std::uint16_t last = 0;
      for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const std::uint16_t v = b.Vertex({std::sin(a) * ring.x, ring.y, std::cos(a) * ring.x}, n,
                                         0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a));
        if (s > 0) b.Triangle(centre, last, v);
        last = v;
      }
    }
  }
  return b.Take();
}

std::vector<Vector3> Hemisphere(float radius, float centre, bool top, int steps) {
  std::vector<Vector3> rings;
  for (int i = 0; i <= steps; ++i) {
    // For the bottom with radius 0.5 and centre 0, t = 0 gives the pole at y = -0.5 with radius 0,
    // and t = 1 the equator at y = 0 with radius 0.5.
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    // Bottom runs from the pole up to the equator, top from the equator up to the pole.
    const float lat = top ? t * kPi / 2 : -kPi / 2 + t * kPi / 2;
    rings.push_back({std::cos(lat) * radius, centre + std::sin(lat) * radius, lat});
  }
  return rings;
}

MeshData Sphere() {
  std::vector<Vector3> rings = Hemisphere(0.5f, 0, false, 6);
  const std::vector<Vector3> top = Hemisphere(0.5f, 0, true, 6);
  // Leaves out the top's equator, which the bottom's last ring already is: 7 + 6 = 13 rings.
  rings.insert(rings.end(), top.begin() + 1, top.end());
  return Revolve(rings, 16, false);
}

MeshData Capsule() {
  std::vector<Vector3> rings = Hemisphere(0.5f, -0.5f, false, 5);
  const std::vector<Vector3> top = Hemisphere(0.5f, 0.5f, true, 5);
  // Both equators stay here, at y = -0.5 and 0.5; the faces between them are the straight side,
  // and the whole is 2 high.
  rings.insert(rings.end(), top.begin(), top.end());
  return Revolve(rings, 16, false);
}

// Angle 0 on both rings keeps the side's normals level.
MeshData Cylinder() { return Revolve({{0.5f, -1, 0}, {0.5f, 1, 0}}, 20, true); }

MeshData Quad() {
  MeshBuilder b;
  const Vector3 n = Vector3::back();
  // C++ leaves open which Vertex call runs first, so the indices may vary, but each corner still
  // lands in its own place in the face.
  b.QuadFace(b.Vertex({-0.5f, -0.5f, 0}, n, 0, 0), b.Vertex({0.5f, -0.5f, 0}, n, 1, 0),
             b.Vertex({0.5f, 0.5f, 0}, n, 1, 1), b.Vertex({-0.5f, 0.5f, 0}, n, 0, 1));
  return b.Take();
}

// Split into cells so per-vertex light from a point light still reads on it.
MeshData Plane() {
  MeshBuilder b;
  constexpr int kCells = 10;
  const Vector3 n = Vector3::up();
  for (int z = 0; z <= kCells; ++z) {
    for (int x = 0; x <= kCells; ++x) {
      b.Vertex({-5.f + static_cast<float>(x), 0, -5.f + static_cast<float>(z)}, n, static_cast<float>(x) / kCells,
               static_cast<float>(z) / kCells);
    }
  }
  // Counts on the loops above adding 11 vertices a row, x fastest, to an empty builder: at(3, 2)
  // is 2 * 11 + 3 = 25.
  const auto at = [](int x, int z) { return static_cast<std::uint16_t>(z * (kCells + 1) + x); };
  for (int z = 0; z < kCells; ++z) {
    for (int x = 0; x < kCells; ++x) b.QuadFace(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
  }
  return b.Take();
}

std::string Lower(std::string text) {
  // Taken as unsigned char because tolower is undefined for negative values, which a plain char
  // may hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

MeshData PrimitiveMesh::Build(MeshKind kind) {
  switch (kind) {
    case MeshKind::Sphere: return Sphere();
    case MeshKind::Capsule: return Capsule();
    case MeshKind::Cylinder: return Cylinder();
    case MeshKind::Quad: return Quad();
    case MeshKind::Plane: return Plane();
    // Named has no shape of its own here and ends as a box.
    case MeshKind::Box:
    case MeshKind::Named: break;
  }
  return Box();
}

// Does not return Named. Case is ignored but the whole name must match: "Sphere" gives a sphere,
// "sphere2" a box.
MeshKind PrimitiveMesh::DrawnKind(const Mesh& mesh) {
  if (mesh.kind != MeshKind::Named) return mesh.kind;
  const std::string name = Lower(mesh.name);
  if (name == "sphere") return MeshKind::Sphere;
  if (name == "capsule") return MeshKind::Capsule;
  if (name == "cylinder") return MeshKind::Cylinder;
  if (name == "quad") return MeshKind::Quad;
  if (name == "plane") return MeshKind::Plane;
  return MeshKind::Box;
}

}  // namespace engine
