#include "platform/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace engine {
namespace {

Vector3 At(const MeshData& mesh, std::uint16_t i) {
  const float* p = mesh.vertices[i].position;
  return {p[0], p[1], p[2]};
}

// A capsule whatever its lids is closed (every edge met once each way, once
// vertices at the same place count as one) and every face looks outwards:
// a limb that comes off shows no hole and no inside. Lids cost fewer
// triangles than the domes they stand for.
TEST(MeshBuilder, ACapsuleIsClosedAndFacesOutWhicheverEndsAreLidded) {
  const Vector3 a{0.1f, 0.3f, 0}, b{0, -0.2f, 0.05f};
  const CapsuleLids cases[] = {{}, {.a = true}, {.b = true}, {.a = true, .b = true}};
  std::size_t round = 0;  // the domed capsule's index count: the table starts with it
  for (const CapsuleLids& lids : cases) {
    SCOPED_TRACE(testing::Message() << "lids a " << lids.a << " b " << lids.b);
    MeshBuilder builder;
    builder.Capsule(a, b, 0.06f, 5, 2, lids);
    const MeshData mesh = builder.Take();
    std::vector<std::uint16_t> same(mesh.vertices.size());
    for (std::size_t i = 0; i < same.size(); ++i) {
      same[i] = static_cast<std::uint16_t>(i);
      for (std::size_t j = 0; j < i; ++j) {
        if ((At(mesh, static_cast<std::uint16_t>(i)) - At(mesh, static_cast<std::uint16_t>(j))).magnitude() < 1e-4f) {
          same[i] = same[j];
          break;
        }
      }
    }
    std::map<std::pair<int, int>, int> edges;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const std::uint16_t k[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
      for (int c = 0; c < 3; ++c) ++edges[{same[k[c]], same[k[(c + 1) % 3]]}];
      const Vector3 p0 = At(mesh, k[0]), p1 = At(mesh, k[1]), p2 = At(mesh, k[2]);
      const Vector3 centre = (p0 + p1 + p2) / 3.f;
      // The shape is convex, so outwards is away from its middle; a front face's cross product points inwards.
      EXPECT_LT(Vector3::Dot(Vector3::Cross(p1 - p0, p2 - p0), centre - (a + b) / 2.f), 0) << "face " << t / 3;
    }
    for (const auto& [edge, count] : edges) {
      EXPECT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second;
      EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "edge " << edge.first << "-" << edge.second << " open";
    }
    if (lids.a || lids.b) {
      EXPECT_LT(mesh.indices.size(), round);
    }
    round = std::max(round, mesh.indices.size());
  }
}

}  // namespace
}  // namespace engine
