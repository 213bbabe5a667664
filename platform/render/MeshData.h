#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// A vertex of a drawn mesh. Its colour is its tint times a blend of the
// renderer's colours: `role` holds the shares of the base colour (x) and of
// the detail colour (y); the rest of it keeps the tint alone (a zombie's
// skin follows its health, its clothes its kind, its eyes stay as made).
struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2] = {0, 0};
  float tint[3] = {1, 1, 1};
  float role[2] = {1, 0};
};

// Triangles are wound counter-clockwise as seen from outside. In this
// left-handed world the view keeps its handedness all the way to the
// screen, so a front face is one whose cross((b - a), (c - a)) points into
// the mesh.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

}  // namespace engine
