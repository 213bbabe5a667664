#include "platform/render/backend/GlMeshBatch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdint>
#include <utility>

#include "platform/render/backend/SceneLighting.h"

namespace engine {
namespace {

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes)); }

// Clip w under which a vertex counts as at or behind the eye: its triangle is kept for the GL to clip.
constexpr float kNearW = 1e-4f;
// Pixels the sieve leaves to spare: a GL snaps vertices to a 1/256 pixel grid.
constexpr float kSlack = 1.f / 64.f;

Matrix4x4 Matrix4x4FromColumns(const float* columns) {
  Matrix4x4 m;
  std::copy(columns, columns + 16, m.m);
  return m;
}

}  // namespace

bool GlMeshBatch::CoversNoPixel(const float* a, const float* b, const float* c, float width, float height) {
  if (std::isnan(a[0]) || std::isnan(b[0]) || std::isnan(c[0])) return false;
  const float x0 = std::min({a[0], b[0], c[0]}), x1 = std::max({a[0], b[0], c[0]});
  const float y0 = std::min({a[1], b[1], c[1]}), y1 = std::max({a[1], b[1], c[1]});
  if (x1 < -kSlack || y1 < -kSlack || x0 > width + kSlack || y0 > height + kSlack) return true;
  // Centres sit at whole pixels and a half.
  const auto noCentre = [](float from, float to) { return std::ceil(from - 0.5f - kSlack) > std::floor(to - 0.5f + kSlack); };
  return noCentre(x0, x1) || noCentre(y0, y1);
}

GlMeshBatch::GlMeshBatch(MeshData mesh) : mesh_(std::move(mesh)) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);

  glGenBuffers(1, &vertices_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh_.vertices.size() * sizeof(MeshVertex)),
               mesh_.vertices.data(), GL_STATIC_DRAW);
  const std::pair<int, std::size_t> perVertex[] = {{3, offsetof(MeshVertex, position)},
                                                   {3, offsetof(MeshVertex, normal)},
                                                   {2, offsetof(MeshVertex, uv)},
                                                   {3, offsetof(MeshVertex, tint)},
                                                   {2, offsetof(MeshVertex, role)}};
  GLuint slot = 0;
  for (const auto& [floats, offset] : perVertex) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot++, floats, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offset));
  }

  glGenBuffers(1, &indices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh_.indices.size() * sizeof(std::uint16_t)),
               mesh_.indices.data(), GL_STATIC_DRAW);

  glGenBuffers(1, &instances_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  const std::size_t perInstance[] = {offsetof(MeshInstance, model), offsetof(MeshInstance, model) + 4 * sizeof(float),
                                     offsetof(MeshInstance, model) + 8 * sizeof(float),
                                     offsetof(MeshInstance, model) + 12 * sizeof(float), offsetof(MeshInstance, color),
                                     offsetof(MeshInstance, detail), offsetof(MeshInstance, uv),
                                     offsetof(MeshInstance, emission), offsetof(MeshInstance, rim)};
  for (const std::size_t offset : perInstance) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), Offset(offset));
    glVertexAttribDivisor(slot++, 1);
  }

  glGenVertexArrays(1, &mergedVao_);
  glBindVertexArray(mergedVao_);
  glGenBuffers(1, &mergedVertices_);
  glBindBuffer(GL_ARRAY_BUFFER, mergedVertices_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PlacedVertex), Offset(offsetof(PlacedVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(PlacedVertex), Offset(offsetof(PlacedVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(PlacedVertex), Offset(offsetof(PlacedVertex, uv)));
  glGenBuffers(1, &mergedIndices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mergedIndices_);
  glBindVertexArray(0);
}

GlMeshBatch::~GlMeshBatch() {
  const GLuint buffers[] = {instances_, indices_, vertices_, mergedVertices_, mergedIndices_};
  glDeleteBuffers(5, buffers);
  const GLuint arrays[] = {vao_, mergedVao_};
  glDeleteVertexArrays(2, arrays);
}

int GlMeshBatch::Draw(std::span<const MeshInstance> instances, MeshBatching batching, const MergeView& view) {
  if (instances.empty() || mesh_.indices.empty()) return 0;
  return batching == MeshBatching::Merged && view.lighting ? DrawMerged(instances, view) : DrawInstanced(instances);
}

int GlMeshBatch::DrawInstanced(std::span<const MeshInstance> instances) {
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // Fresh storage each frame: the GL need not wait for last frame's draw to let go of the old.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size_bytes()), instances.data(), GL_STREAM_DRAW);
  glBindVertexArray(vao_);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh_.indices.size()), GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(instances.size()));
  glBindVertexArray(0);
  return 1;
}

int GlMeshBatch::DrawMerged(std::span<const MeshInstance> instances, const MergeView& view) {
  const std::size_t perInstance = mesh_.vertices.size();
  placed_.resize(instances.size() * perInstance);
  // Room for every triangle facing the eye, so the walk below writes rather than grows.
  placedIndices_.resize(instances.size() * mesh_.indices.size());
  std::uint32_t* kept = placedIndices_.data();
  const bool sieve = view.viewProjection && view.pixelWidth > 0 && view.pixelHeight > 0;
  if (sieve) onScreen_.resize(perInstance * 2);
  PlacedVertex* out = placed_.data();
  std::uint32_t base = 0;
  for (const MeshInstance& instance : instances) {
    const float* m = instance.model;
    // Normals take the inverse transpose: for rotation times scale, each
    // column over its squared length.
    float inv[3];
    for (int c = 0; c < 3; ++c) {
      const float len2 = m[c * 4] * m[c * 4] + m[c * 4 + 1] * m[c * 4 + 1] + m[c * 4 + 2] * m[c * 4 + 2];
      inv[c] = len2 > 1e-12f ? 1.f / len2 : 0.f;
    }
    const Vector3 x{m[0], m[1], m[2]}, y{m[4], m[5], m[6]}, z{m[8], m[9], m[10]};
    // A mirrored placement turns the winding over.
    const bool mirrored = Vector3::Dot(Vector3::Cross(x, y), z) < 0;
    const Vector3 t{m[12], m[13], m[14]};
    for (const MeshVertex& v : mesh_.vertices) {
      const Vector3 p = x * v.position[0] + y * v.position[1] + z * v.position[2] + t;
      const float u = v.uv[0] * instance.uv[0] + instance.uv[2], w = v.uv[1] * instance.uv[1] + instance.uv[3];
      *out++ = {{p.x, p.y, p.z}, {-1, 0, 0, 0}, {u, w, instance.detail[3]}};  // lit below, once a front face uses it
    }
    PlacedVertex* placed = placed_.data() + base;
    if (sieve) {
      const Matrix4x4 mvp = *view.viewProjection * Matrix4x4FromColumns(m);
      const float* c = mvp.data();
      float* at = onScreen_.data();
      for (const MeshVertex& v : mesh_.vertices) {
        const float px = v.position[0], py = v.position[1], pz = v.position[2];
        const float w = c[3] * px + c[7] * py + c[11] * pz + c[15];
        if (w > kNearW) {
          at[0] = ((c[0] * px + c[4] * py + c[8] * pz + c[12]) / w * 0.5f + 0.5f) * view.pixelWidth;
          at[1] = ((c[1] * px + c[5] * py + c[9] * pz + c[13]) / w * 0.5f + 0.5f) * view.pixelHeight;
        } else {
          at[0] = std::numeric_limits<float>::quiet_NaN();
        }
        at += 2;
      }
    }
    const auto position = [&](std::uint16_t k) {
      return Vector3{placed[k].position[0], placed[k].position[1], placed[k].position[2]};
    };
    const bool rim = instance.rim[0] > 0 || instance.rim[1] > 0 || instance.rim[2] > 0;
    const auto light = [&](std::uint16_t k) {
      PlacedVertex& pv = placed[k];
      if (pv.color[0] >= 0) return;
      const MeshVertex& v = mesh_.vertices[k];
      Vector3 n = x * (v.normal[0] * inv[0]) + y * (v.normal[1] * inv[1]) + z * (v.normal[2] * inv[2]);
      const float length = n.magnitude();
      n = length > 1e-12f ? n / length : n;
      const Vector3 at = position(k);
      const Vector3 shade = view.lighting->Shade(at, n);
      float edge = 0, fog = 0;
      view.lighting->EdgeAndFog(at, n, rim, &edge, &fog);
      const float base = v.role[0], detail = v.role[1], own = 1 - base - detail;
      for (int c = 0; c < 3; ++c) {
        const float albedo = v.tint[c] * (base * instance.color[c] + detail * instance.detail[c] + own);
        pv.color[c] = albedo * shade[c] + instance.rim[c] * edge + instance.emission[c];
      }
      pv.color[3] = fog;
    };
    for (std::size_t i = 0; i + 2 < mesh_.indices.size(); i += 3) {
      const std::uint16_t ia = mesh_.indices[i], ib = mesh_.indices[i + 1], ic = mesh_.indices[i + 2];
      if (view.cullBackFaces) {
        const Vector3 a = position(ia);
        // A front face's cross product points into the mesh, away from the eye.
        const Vector3 inward = Vector3::Cross(position(ib) - a, position(ic) - a);
        const float facing = Vector3::Dot(inward, view.orthographic ? view.forward : a - view.eye);
        if ((facing > 0) == mirrored) continue;
      }
      const float* screen = onScreen_.data();
      if (sieve && CoversNoPixel(screen + ia * 2, screen + ib * 2, screen + ic * 2, view.pixelWidth, view.pixelHeight)) {
        continue;
      }
      light(ia), light(ib), light(ic);
      kept[0] = base + ia, kept[1] = base + ib, kept[2] = base + ic;
      kept += 3;
    }
    base += static_cast<std::uint32_t>(perInstance);
  }
  placedIndices_.resize(static_cast<std::size_t>(kept - placedIndices_.data()));
  if (placedIndices_.empty()) return 0;

  glBindVertexArray(mergedVao_);
  glBindBuffer(GL_ARRAY_BUFFER, mergedVertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(placed_.size() * sizeof(PlacedVertex)), placed_.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(placedIndices_.size() * sizeof(std::uint32_t)),
               placedIndices_.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(placedIndices_.size()), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  return 1;
}

}  // namespace engine
