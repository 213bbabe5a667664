/*
 * Draws many placements of one mesh, either as a GL instanced draw or as one list of triangles
 * placed, culled and lit on the CPU. Draw chooses between them and returns how many draw calls it
 * made. The merged path has two steps: Merge fills the CPU arrays without calling the GL itself,
 * and DrawMerged uploads and draws what the last Merge left there. Those arrays are reused from
 * one merge to the next, so a result must be drawn before the next Merge replaces it.
 */
#include "platform/render/backend/GlMeshBatch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdint>
#include <utility>

#include "platform/render/backend/SceneLighting.h"

namespace engine {
namespace {

// With a buffer bound, the GL reads this pointer argument as a byte offset into it.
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

// True only when the triangle's bounding box misses the screen or holds no pixel centre in one
// direction. False promises nothing: a thin slanted triangle may pass and still cover none. From x
// = 10.6 to 11.4 the first centre index is ceil(10.08) = 11 and the last floor(10.92) = 10, so no
// column is hit.
bool GlMeshBatch::CoversNoPixel(const float* a, const float* b, const float* c, float width, float height) {
  // Merge marks a corner at or behind the eye by a NaN in x alone; its y is stale, so this test
  // must come before the bounds.
  if (std::isnan(a[0]) || std::isnan(b[0]) || std::isnan(c[0])) return false;
  const float x0 = std::min({a[0], b[0], c[0]}), x1 = std::max({a[0], b[0], c[0]});
  const float y0 = std::min({a[1], b[1], c[1]}), y1 = std::max({a[1], b[1], c[1]});
  if (x1 < -kSlack || y1 < -kSlack || x0 > width + kSlack || y0 > height + kSlack) return true;
  // Centres sit at whole pixels and a half.
  const auto noCentre = [](float from, float to) { return std::ceil(from - 0.5f - kSlack) > std::floor(to - 0.5f + kSlack); };
  return noCentre(x0, x1) || noCentre(y0, y1);
}

// Keeps the mesh for merging and sets up both vertex arrays. The GL context must already be
// current.
GlMeshBatch::GlMeshBatch(MeshData mesh) : mesh_(std::move(mesh)) {
  faces_.reserve(mesh_.indices.size() / 3);
  for (std::size_t i = 0; i + 2 < mesh_.indices.size(); i += 3) {
    const auto at = [&](std::size_t k) {
      const float* p = mesh_.vertices[mesh_.indices[i + k]].position;
      return Vector3{p[0], p[1], p[2]};
    };
    const Vector3 inward = Vector3::Cross(at(1) - at(0), at(2) - at(0));
    // The face's plane in mesh space: points p on it satisfy dot(inward, p) = offset. Merge can
    // then test a face without reading its corners again.
    faces_.push_back({inward, Vector3::Dot(inward, at(0))});
  }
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
  // The vertex array bound above remembers this binding, so DrawInstanced need not bind the
  // indices again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh_.indices.size() * sizeof(std::uint16_t)),
               mesh_.indices.data(), GL_STATIC_DRAW);

  glGenBuffers(1, &instances_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // A matrix attribute spans four slots of four floats, one for each column. The slots continue
  // after the five for vertices, so these are 5 to 13 and must agree with the shader's inputs.
  const std::size_t perInstance[] = {offsetof(MeshInstance, model), offsetof(MeshInstance, model) + 4 * sizeof(float),
                                     offsetof(MeshInstance, model) + 8 * sizeof(float),
                                     offsetof(MeshInstance, model) + 12 * sizeof(float), offsetof(MeshInstance, color),
                                     offsetof(MeshInstance, detail), offsetof(MeshInstance, uv),
                                     offsetof(MeshInstance, emission), offsetof(MeshInstance, rim)};
  for (const std::size_t offset : perInstance) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), Offset(offset));
    // Advances once for each instance instead of each vertex.
    glVertexAttribDivisor(slot++, 1);
  }

  glGenVertexArrays(1, &mergedVao_);
  glBindVertexArray(mergedVao_);
  glGenBuffers(1, &mergedVertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, mergedVertexBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PlacedVertex), Offset(offsetof(PlacedVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(PlacedVertex), Offset(offsetof(PlacedVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(PlacedVertex), Offset(offsetof(PlacedVertex, uv)));
  glGenBuffers(1, &mergedIndices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mergedIndices_);
  // Unbound so that a later index buffer binding does not change this vertex array.
  glBindVertexArray(0);
}

// The context that owns these names must still be current here.
GlMeshBatch::~GlMeshBatch() {
  const GLuint buffers[] = {instances_, indices_, vertices_, mergedVertexBuffer_, mergedIndices_};
  glDeleteBuffers(5, buffers);
  const GLuint arrays[] = {vao_, mergedVao_};
  glDeleteVertexArrays(2, arrays);
}

int GlMeshBatch::Draw(std::span<const MeshInstance> instances, MeshBatching batching, const MergeView& view) {
  if (instances.empty() || mesh_.indices.empty()) return 0;
  // Merged colours are computed with the lighting, so without it the instances are drawn the other
  // way whatever was asked.
  if (batching == MeshBatching::Instanced || !view.lighting) return DrawInstanced(instances);
  Merge(instances, view);
  return DrawMerged();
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

// Walks the instances from near to far. For each it picks the faces turned to the eye, projects
// their corners if the sieve is on, and drops triangles that cover no pixel. Only then are the
// remaining corners placed and lit, so work is spent on vertices that will be drawn.
void GlMeshBatch::Merge(std::span<const MeshInstance> instances, const MergeView& view) {
  // Cleared before the early return, so DrawMerged cannot repeat an older merge.
  mergedVertices_ = mergedIndexCount_ = 0;
  if (!view.lighting) return;
  const std::size_t perInstance = mesh_.vertices.size(), faces = faces_.size();
  // Room for every vertex and triangle, so the walk below writes rather than grows.
  if (placed_.size() < instances.size() * perInstance) placed_.resize(instances.size() * perInstance);
  if (placedIndices_.size() < instances.size() * faces * 3) placedIndices_.resize(instances.size() * faces * 3);
  slot_.resize(perInstance);
  front_.resize(faces);
  // The pixel test needs both the matrix and a real screen size; without them triangles are only
  // culled by facing.
  const bool sieve = view.viewProjection && view.pixelWidth > 0 && view.pixelHeight > 0;
  if (sieve) onScreen_.resize(perInstance * 2);
  std::uint32_t* kept = placedIndices_.data();
  PlacedVertex* const placed = placed_.data();
  std::uint32_t used = 0;
  // A slot holds one of these two marks or, below them, the vertex's number in the merged list.
  constexpr std::uint32_t kUnused = ~0u, kWanted = kUnused - 1;
  // Nearest first: a software rasteriser then finds most of what stands
  // behind already hidden and shades less of it.
  order_.resize(instances.size());
  depth_.resize(instances.size());
  for (std::uint32_t i = 0; i < instances.size(); ++i) {
    const float* m = instances[i].model;
    order_[i] = i;
    depth_[i] = Vector3::Dot(Vector3{m[12], m[13], m[14]} - view.eye, view.forward);
  }
  std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
    // Equal depths fall back to the instance's index, which keeps the order the same from frame to
    // frame; std::sort alone does not promise that.
    return depth_[a] != depth_[b] ? depth_[a] < depth_[b] : a < b;
  });
  for (const std::uint32_t index : order_) {
    const MeshInstance& instance = instances[index];
    const float* m = instance.model;
    const Vector3 x{m[0], m[1], m[2]}, y{m[4], m[5], m[6]}, z{m[8], m[9], m[10]}, t{m[12], m[13], m[14]};
    // The adjugate's rows take the eye into the mesh's own space, scaled by
    // the determinant: a face's side towards the eye is then one product
    // with its local normal, the same sign as the placed face's.
    const Vector3 ax = Vector3::Cross(y, z), ay = Vector3::Cross(z, x), az = Vector3::Cross(x, y);
    const float det = Vector3::Dot(az, z);
    // A mirrored placement turns the winding over.
    const bool mirrored = det < 0;
    const Vector3 toward = view.orthographic ? view.forward : t - view.eye;
    const Vector3 local{Vector3::Dot(ax, toward), Vector3::Dot(ay, toward), Vector3::Dot(az, toward)};
    // Under an orthographic view only direction counts, so the plane's offset drops out.
    const float along = view.orthographic ? 0.f : det;
    // Numbers belong to one placement: the next instance needs its own copies of the same mesh
    // vertices.
    std::fill(slot_.begin(), slot_.end(), kUnused);
    std::size_t fronts = 0;
    for (std::uint32_t f = 0; f < faces; ++f) {
      const Face& face = faces_[f];
      if (view.cullBackFaces) {
        // A front face's cross product points into the mesh, away from the eye.
        const float facing = along * face.offset + Vector3::Dot(face.inward, local);
        // An unmirrored face is kept when facing is positive. For a unit cube at the origin and
        // the eye at z = 5, the face at z = 0.5 gives -0.5 + 5 = 4.5 and stays; the one at z =
        // -0.5 gives -0.5 - 5 = -5.5 and goes. A negative determinant flips the sign, so the
        // comparison flips with it.
        if ((facing > 0) == mirrored) continue;
      }
      front_[fronts++] = f;
      for (int c = 0; c < 3; ++c) slot_[mesh_.indices[f * 3 + c]] = kWanted;
    }
    if (fronts == 0) continue;
    if (sieve) {
      const Matrix4x4 mvp = *view.viewProjection * Matrix4x4FromColumns(m);
      const float* c = mvp.data();
      for (std::size_t k = 0; k < perInstance; ++k) {
        // Corners used only by culled faces are not projected.
        if (slot_[k] == kUnused) continue;
        const float* p = mesh_.vertices[k].position;
        float* at = onScreen_.data() + k * 2;
        const float w = c[3] * p[0] + c[7] * p[1] + c[11] * p[2] + c[15];
        if (w > kNearW) {
          at[0] = ((c[0] * p[0] + c[4] * p[1] + c[8] * p[2] + c[12]) / w * 0.5f + 0.5f) * view.pixelWidth;
          at[1] = ((c[1] * p[0] + c[5] * p[1] + c[9] * p[2] + c[13]) / w * 0.5f + 0.5f) * view.pixelHeight;
        } else {
          // Dividing by such a w would give a meaningless position; the NaN makes CoversNoPixel
          // keep the triangle.
          at[0] = std::numeric_limits<float>::quiet_NaN();
        }
      }
    }
    // Normals take the inverse transpose: for rotation times scale, each
    // column over its squared length.
    float inv[3];
    for (int c = 0; c < 3; ++c) {
      const float len2 = m[c * 4] * m[c * 4] + m[c * 4 + 1] * m[c * 4 + 1] + m[c * 4 + 2] * m[c * 4 + 2];
      // A column scaled by 2 has squared length 4, and a quarter of it has length 1/2, the inverse
      // scale. A flattened axis gives 0 instead of a division by zero.
      inv[c] = len2 > 1e-12f ? 1.f / len2 : 0.f;
    }
    const bool rim = instance.rim[0] > 0 || instance.rim[1] > 0 || instance.rim[2] > 0;
    // Placed and lit once, the first time a drawn triangle uses it.
    const auto place = [&](std::uint16_t k) {
      // Corners shared between triangles return here with the number they already have.
      if (slot_[k] < kWanted) return slot_[k];
      const MeshVertex& v = mesh_.vertices[k];
      const Vector3 at = x * v.position[0] + y * v.position[1] + z * v.position[2] + t;
      Vector3 n = x * (v.normal[0] * inv[0]) + y * (v.normal[1] * inv[1]) + z * (v.normal[2] * inv[2]);
      const float length = n.magnitude();
      n = length > 1e-12f ? n / length : n;
      const Vector3 shade = view.lighting->Shade(at, n);
      float edge = 0, fog = 0;
      view.lighting->EdgeAndFog(at, n, rim, &edge, &fog);
      PlacedVertex& pv = placed[used];
      pv.position[0] = at.x, pv.position[1] = at.y, pv.position[2] = at.z;
      // The role splits the tint between the instance's two colours, and the rest stays the mesh's
      // own. With role (0.25, 0.25), colour 1 and detail 0, the tint is multiplied by 0.25 + 0 +
      // 0.5 = 0.75.
      const float base = v.role[0], detail = v.role[1], own = 1 - base - detail;
      for (int c = 0; c < 3; ++c) {
        const float albedo = v.tint[c] * (base * instance.color[c] + detail * instance.detail[c] + own);
        // Rim and emission are added after shading, so light does not scale them.
        pv.color[c] = albedo * shade[c] + instance.rim[c] * edge + instance.emission[c];
      }
      pv.color[3] = fog;
      pv.uv[0] = v.uv[0] * instance.uv[0] + instance.uv[2];
      pv.uv[1] = v.uv[1] * instance.uv[1] + instance.uv[3];
      // A merged draw has no attributes for each instance, so this value travels with each vertex.
      pv.uv[2] = instance.detail[3];
      return slot_[k] = used++;
    };
    const float* screen = onScreen_.data();
    for (std::size_t i = 0; i < fronts; ++i) {
      const std::uint16_t* corner = mesh_.indices.data() + front_[i] * 3;
      const std::uint16_t ia = corner[0], ib = corner[1], ic = corner[2];
      const float width = view.pixelWidth, height = view.pixelHeight;
      // Tested before place, so a dropped triangle adds no vertex of its own. Indices here are
      // still the mesh's; place turns them into merged numbers, 32 bits wide because many
      // instances can pass 65535 vertices.
      if (sieve && CoversNoPixel(screen + ia * 2, screen + ib * 2, screen + ic * 2, width, height)) continue;
      kept[0] = place(ia), kept[1] = place(ib), kept[2] = place(ic);
      kept += 3;
    }
  }
  mergedVertices_ = used;
  mergedIndexCount_ = static_cast<std::size_t>(kept - placedIndices_.data());
}

int GlMeshBatch::DrawMerged() {
  // Also keeps the last vertex number below from wrapping round when there are no vertices.
  if (mergedIndexCount_ == 0) return 0;
  glBindVertexArray(mergedVao_);
  glBindBuffer(GL_ARRAY_BUFFER, mergedVertexBuffer_);
  // Only the vertices drawn triangles use, numbered as they were first met.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mergedVertices_ * sizeof(PlacedVertex)), placed_.data(),
               GL_STREAM_DRAW);
  // Goes to the index buffer that the merged vertex array remembers.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mergedIndexCount_ * sizeof(std::uint32_t)),
               placedIndices_.data(), GL_STREAM_DRAW);
  // The range spares the GL a pass over the indices to find it.
  glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(mergedVertices_ - 1),
                      static_cast<GLsizei>(mergedIndexCount_), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  return 1;
}

}  // namespace engine
