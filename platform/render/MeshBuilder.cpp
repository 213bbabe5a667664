/*
 * Builds one indexed mesh out of boxes, cards, ellipsoids, capsules, tubes and existing meshes.
 * Each shape computes points and normals in its own space, passes them through the current
 * placement, and stores them with the current paint, so both must be set before the shape they are
 * meant for. Generated faces then go through one triangle routine that settles their winding from
 * the stored normals, which is why vertices have to be added before the triangles that use them.
 * Taking the result moves the buffers out and ends the build.
 */
#include "platform/render/MeshBuilder.h"

#include <cmath>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// A small steady hash: the same tatters for the same seed on every run.
float Noise(std::uint32_t seed, int i) {
  // The added 1 keeps seed 0 with index 0 from hashing to 0, as the shifts and multiplications
  // below would leave a zero unchanged. The low 16 bits are scaled to 0 to 1, both ends included.
  std::uint32_t x = seed * 747796405u + static_cast<std::uint32_t>(i) * 2891336453u + 1u;
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return static_cast<float>(x & 0xffffu) / 65535.f;
}

}  // namespace

std::uint16_t MeshBuilder::Vertex(Vector3 p, Vector3 n, float u, float v) {
  MeshVertex vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}, {paint_.tint.x, paint_.tint.y, paint_.tint.z},
                    {paint_.base, paint_.detail}};
  data_.vertices.push_back(vertex);
  // Indices are 16 bits wide, so the last vertex one mesh can address is number 65535.
  return static_cast<std::uint16_t>(data_.vertices.size() - 1);
}

void MeshBuilder::Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
  const Vector3 pa = At(a), pb = At(b), pc = At(c);
  const Vector3 face = Vector3::Cross(pb - pa, pc - pa);
  if (face.sqrMagnitude() < 1e-12f) return;  // a pole's sliver
  const Vector3 normal = NormalAt(a) + NormalAt(b) + NormalAt(c);
  // Winds the triangle so that its cross product points against its normals, whatever order the
  // caller used. With corners (0,0,0), (1,0,0), (0,1,0) and normals along +z the cross product is
  // (0,0,1), so b and c trade places.
  if (Vector3::Dot(face, normal) > 0) std::swap(b, c);
  data_.indices.insert(data_.indices.end(), {a, b, c});
}

void MeshBuilder::QuadFace(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  Triangle(a, b, c);
  Triangle(a, c, d);
}

// Applies to shapes added from here on; vertices already stored have their placement worked in.
void MeshBuilder::SetPlacement(Vector3 position, Quaternion rotation, Vector3 scale) {
  position_ = position;
  rotation_ = rotation;
  scale_ = scale;
}

std::uint16_t MeshBuilder::Placed(Vector3 local, Vector3 normal, float u, float v) {
  const Vector3 p = position_ + rotation_ * Vector3::Scale(local, scale_);
  // Normals divide by the scale where points multiply, which keeps them square to a stretched
  // surface: under scale (2, 1, 1) a normal of (1, 1, 0) becomes (0.5, 1, 0) before it is
  // normalised.
  Vector3 n = rotation_ * Vector3{normal.x / scale_.x, normal.y / scale_.y, normal.z / scale_.z};
  const float length = n.magnitude();
  n = length > 1e-12f ? n / length : Vector3::up();
  return Vertex(p, n, u, v);
}

void MeshBuilder::Box(Vector3 centre, Vector3 size) {
  const Vector3 normals[6] = {Vector3::right(), Vector3::left(), Vector3::up(),
                              Vector3::down(), Vector3::forward(), Vector3::back()};
  for (const Vector3 n : normals) {
    // The second axis must not be parallel to the normal, or the cross product below would be
    // zero; the top and bottom faces therefore use forward.
    const Vector3 side = std::fabs(n.y) > 0.5f ? Vector3::forward() : Vector3::up();
    const Vector3 across = Vector3::Cross(n, side);
    const auto corner = [&](float s, float t) {
      const Vector3 unit = n * 0.5f + across * (0.5f * s) + side * (0.5f * t);
      return Placed(centre + Vector3::Scale(unit, size), n, (s + 1) * 0.5f, (t + 1) * 0.5f);
    };
    // Each face gets four vertices of its own, 24 in all, so edges stay hard. Arguments may be
    // evaluated in any order, so the numbering within a face is not fixed, but each index still
    // belongs to its corner.
    QuadFace(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
  }
}

void MeshBuilder::Card(Vector3 centre, float width, float height) {
  const Vector3 n = Vector3::forward();
  const float w = width * 0.5f, h = height * 0.5f;
  QuadFace(Placed(centre + Vector3{-w, -h, 0}, n, 0, 0), Placed(centre + Vector3{w, -h, 0}, n, 1, 0),
           Placed(centre + Vector3{w, h, 0}, n, 1, 1), Placed(centre + Vector3{-w, h, 0}, n, 0, 1));
}

void MeshBuilder::Ellipsoid(Vector3 centre, Vector3 radii, int segments, int rings) {
  std::vector<std::uint16_t> previous, current;
  for (int r = 0; r <= rings; ++r) {
    const float lat = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
    current.clear();
    // The last column repeats the first one's position with u = 1 instead of 0, so the texture
    // does not run backwards across the seam. With 8 segments and 4 rings that makes 5 rows of 9,
    // or 45 vertices.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vector3 unit{std::sin(a) * std::cos(lat), std::sin(lat), std::cos(a) * std::cos(lat)};
      // Dividing by the radii gives the ellipsoid's true normal; the unit direction alone is right
      // only for a sphere.
      const Vector3 n{unit.x / radii.x, unit.y / radii.y, unit.z / radii.z};
      current.push_back(Placed(centre + Vector3::Scale(unit, radii), n.normalized(),
                               static_cast<float>(s) / static_cast<float>(segments),
                               static_cast<float>(r) / static_cast<float>(rings)));
    }
    if (r > 0) {
      for (int s = 0; s < segments; ++s) QuadFace(previous[s], previous[s + 1], current[s + 1], current[s]);
    }
    std::swap(previous, current);
  }
}

// Built upright from the origin, then turned onto the axis and moved to a. The points a and b are
// the centres of the end domes, so the whole shape is length + 2 * radius long; when they coincide
// it is a sphere.
void MeshBuilder::Capsule(Vector3 a, Vector3 b, float radius, int segments, int capRings, CapsuleLids lids) {
  const Vector3 axis = b - a;
  const float length = axis.magnitude();
  const Quaternion turn = length > 1e-6f ? Quaternion::FromToRotation(Vector3::up(), axis / length) : Quaternion::identity();
  const int half = capRings < 1 ? 1 : capRings;
  // Spreads v evenly by height: with length 2 and radius 0.5, y = -0.5 gives 0, y = 0 gives 0.167
  // and y = 2.5 gives 1.
  const auto v = [&](float y) { return length + 2 * radius > 0 ? (y + radius) / (length + 2 * radius) : 0.f; };
  std::vector<std::uint16_t> previous, current;
  // A lidded end keeps only its dome's widest ring.
  const int first = lids.a ? half : 0, last = lids.b ? half + 1 : 2 * half + 1;
  for (int r = first; r <= last; ++r) {
    // Rings of the lower cap, then of the upper one.
    const bool upper = r > half;
    // With half = 2, rings 0 to 2 climb from -90 to 0 degrees around a, and rings 3 to 5 from 0 to
    // 90 around b. Rings 2 and 3 are both at full width, and the faces between them form the
    // straight side.
    const int k = upper ? r - half - 1 : r;
    const float lat = upper ? kPi / 2 * static_cast<float>(k) / static_cast<float>(half)
                            : -kPi / 2 + kPi / 2 * static_cast<float>(k) / static_cast<float>(half);
    const float y = (upper ? length : 0.f) + std::sin(lat) * radius;
    current.clear();
    for (int s = 0; s <= segments; ++s) {
      const float ang = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vector3 around{std::sin(ang), 0, std::cos(ang)};
      const Vector3 n = around * std::cos(lat) + Vector3::up() * std::sin(lat);
      const Vector3 p = around * (std::cos(lat) * radius) + Vector3::up() * y;
      current.push_back(Placed(a + turn * p, turn * n, static_cast<float>(s) / static_cast<float>(segments), v(y)));
    }
    if (r > first) {
      for (int s = 0; s < segments; ++s) QuadFace(previous[s], previous[s + 1], current[s + 1], current[s]);
    }
    std::swap(previous, current);
  }
  const auto lid = [&](float y, float facing) {
    const Vector3 n = turn * (Vector3::up() * facing);
    current.clear();
    for (int s = 0; s < segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const Vector3 p{std::sin(2 * kPi * u) * radius, y, std::cos(2 * kPi * u) * radius};
      // The lid has its own rim vertices with a flat normal; sharing the side's would round off
      // the shading at the edge.
      current.push_back(Placed(a + turn * p, n, u, v(y)));
    }
    for (int s = 1; s + 1 < segments; ++s) Triangle(current[0], current[s], current[s + 1]);
  };
  if (lids.a) lid(0, -1);
  if (lids.b) lid(length, 1);
}

void MeshBuilder::Tube(float y0, float y1, Vector3 radii, int segments, int tatters, float tear, std::uint32_t seed) {
  // Each column's lower end hangs at its own depth: points of cloth between gaps.
  std::vector<std::uint16_t> top, bottom;
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const Vector3 around{std::sin(a), 0, std::cos(a)};
    const Vector3 n = Vector3{around.x / radii.x, 0, around.z / radii.z}.normalized();
    // The closing column takes the first one's number, so both hang equally deep and the hem meets
    // at the seam.
    const int column = s % segments;
    const float wave = tatters > 0 ? 0.5f + 0.5f * std::cos(2 * kPi * static_cast<float>(tatters) * static_cast<float>(column) /
                                                        static_cast<float>(segments))
                                   : 0.f;
    // The weights add up to 1, so a column drops by between 0 and tear. With 16 segments and 4
    // tatters, column 0 is on a crest and drops at least 0.35 * tear, while column 2 is in a
    // trough and drops at most 0.65 * tear.
    const float hang = tear * (0.35f * wave + 0.65f * Noise(seed, column));
    const float u = static_cast<float>(s) / static_cast<float>(segments);
    top.push_back(Placed({around.x * radii.x, y1, around.z * radii.z}, n, u, 1));
    bottom.push_back(Placed({around.x * radii.x * 1.04f, y0 - hang, around.z * radii.z * 1.04f}, n, u, 0));
  }
  for (int s = 0; s < segments; ++s) QuadFace(bottom[s], bottom[s + 1], top[s + 1], top[s]);
}

void MeshBuilder::Append(const MeshData& mesh) {
  // Taken before any vertex is added: with 24 already stored, the incoming index 3 becomes 27.
  const std::uint16_t base = static_cast<std::uint16_t>(data_.vertices.size());
  for (const MeshVertex& v : mesh.vertices) {
    // Only position, normal and uv are carried over; tint and paint come from the builder's
    // current setting.
    Placed({v.position[0], v.position[1], v.position[2]}, {v.normal[0], v.normal[1], v.normal[2]}, v.uv[0], v.uv[1]);
  }
  // These skip Triangle(), so the incoming mesh keeps its own winding.
  for (std::uint16_t i : mesh.indices) data_.indices.push_back(static_cast<std::uint16_t>(base + i));
}

MeshData MeshBuilder::Take() { return std::move(data_); }

Vector3 MeshBuilder::At(std::uint16_t i) const {
  const auto& p = data_.vertices[i].position;
  return {p[0], p[1], p[2]};
}

Vector3 MeshBuilder::NormalAt(std::uint16_t i) const {
  const auto& n = data_.vertices[i].normal;
  return {n[0], n[1], n[2]};
}

}  // namespace engine
