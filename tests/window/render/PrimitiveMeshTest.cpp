/*
 * Checks the geometry of the built-in meshes as plain data, with no window or GL needed. A Shape
 * pairs a mesh kind with the bounds it should have, and the parameterised tests build that kind
 * and go through its vertices and indices for size, winding and normals. A last test covers which
 * primitive is drawn for a mesh known by name.
 */
#include "platform/render/backend/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/math/Vector3.h"

namespace engine {
namespace {

Vector3 At(const MeshData& mesh, std::uint16_t i) {
  const auto& p = mesh.vertices[i].position;
  return {p[0], p[1], p[2]};
}
Vector3 NormalAt(const MeshData& mesh, std::uint16_t i) {
  const auto& n = mesh.vertices[i].normal;
  return {n[0], n[1], n[2]};
}

// The corners are in the mesh's own units, before an object's scale is applied.
struct Shape {
  MeshKind kind;
  Vector3 min, max;
};

// GoogleTest finds this by the namespace of Shape, so it must stay beside it. Without it a failure
// would print the struct as raw bytes.
void PrintTo(const Shape& shape, std::ostream* out) { *out << "mesh kind " << static_cast<int>(shape.kind); }

std::string KindName(const ::testing::TestParamInfo<Shape>& info) {
  // Indexed by the number of the kind, so the names must follow the order of MeshKind. A kind
  // added to the list of shapes needs its name here, or the index runs past the end.
  static const char* const kNames[] = {"Box", "Sphere", "Capsule", "Cylinder", "Quad", "Plane"};
  return kNames[static_cast<int>(info.param.kind)];
}

class PrimitiveMeshTest : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveMeshTest, HasTheSizeDesignersExpect) {
  const MeshData mesh = PrimitiveMesh::Build(GetParam().kind);
  // Starts inside out, so that the first vertex replaces both corners.
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (std::uint16_t i = 0; i < mesh.vertices.size(); ++i) {
    lo = Vector3::Min(lo, At(mesh, i));
    hi = Vector3::Max(hi, At(mesh, i));
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(lo[axis], GetParam().min[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(hi[axis], GetParam().max[axis], 1e-4f) << "axis " << axis;
  }
}

// Front faces are the ones seen from outside: their cross product points
// into the mesh (against the normals), which the GL then sees as
// counter-clockwise on screen.
TEST_P(PrimitiveMeshTest, EveryTriangleIsWoundToBeSeenFromOutside) {
  const MeshData mesh = PrimitiveMesh::Build(GetParam().kind);
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const std::uint16_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    // Checked before the indices are used to read vertices, and fatal, since the lines below would
    // read out of range.
    ASSERT_LT(std::max({a, b, c}), mesh.vertices.size());
    const Vector3 cross = Vector3::Cross(At(mesh, b) - At(mesh, a), At(mesh, c) - At(mesh, a));
    // The three normals are summed because the corners of a curved mesh have different ones. The
    // comparison is strict, so a triangle without area, whose cross product is zero, fails as
    // well.
    EXPECT_LT(Vector3::Dot(cross, NormalAt(mesh, a) + NormalAt(mesh, b) + NormalAt(mesh, c)), 0) << "triangle " << i / 3;
  }
}

TEST_P(PrimitiveMeshTest, NormalsAreUnitLength) {
  const MeshData mesh = PrimitiveMesh::Build(GetParam().kind);
  for (std::uint16_t i = 0; i < mesh.vertices.size(); ++i) EXPECT_NEAR(NormalAt(mesh, i).magnitude(), 1, 1e-4f);
}

// Capsule and cylinder are 2 high and 1 across, the quad has no depth, and the plane is 10 by 10,
// so a plane scaled by 2 covers 20 by 20.
INSTANTIATE_TEST_SUITE_P(Kinds, PrimitiveMeshTest,
                         ::testing::Values(Shape{MeshKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           Shape{MeshKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           Shape{MeshKind::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           Shape{MeshKind::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           Shape{MeshKind::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
                                           Shape{MeshKind::Plane, {-5, 0, -5}, {5, 0, 5}}),
                         KindName);

// "cylinder" in small letters still finds its kind. A name that matches no primitive, and an empty
// one, fall back to the box, so there is something to draw.
TEST(PrimitiveMeshKinds, ANamedMeshIsDrawnAsThePrimitiveOfItsNameElseABox) {
  EXPECT_EQ(PrimitiveMesh::DrawnKind(Mesh::Primitive(MeshKind::Capsule)), MeshKind::Capsule);
  EXPECT_EQ(PrimitiveMesh::DrawnKind(Mesh::Named("Sphere")), MeshKind::Sphere);
  EXPECT_EQ(PrimitiveMesh::DrawnKind(Mesh::Named("cylinder")), MeshKind::Cylinder);
  EXPECT_EQ(PrimitiveMesh::DrawnKind(Mesh::Named("gun")), MeshKind::Box);
  EXPECT_EQ(PrimitiveMesh::DrawnKind(Mesh::Named("")), MeshKind::Box);
}

}  // namespace
}  // namespace engine
