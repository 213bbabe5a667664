#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "platform/render/backend/Gl.h"

namespace engine {

// A vertex buffer refilled each frame with quads (four vertices each, in
// order round the quad), the index buffer that makes two triangles of every
// quad, and the vertex array that reads them. Quads are drawn blended over
// the picture, both sides showing.
class GlQuadStream {
 public:
  // Tested: in the scene, behind what stands before them, and writing no
  // depth so that they do not hide one another. Ignored: over everything.
  enum class Depth { Tested, Ignored };

  // A vertex of `vertexBytes` made of float attributes at locations 0, 1, ...
  // in order, `floatsPerAttribute` floats each.
  GlQuadStream(std::size_t vertexBytes, std::initializer_list<int> floatsPerAttribute);
  ~GlQuadStream();
  GlQuadStream(const GlQuadStream&) = delete;
  GlQuadStream& operator=(const GlQuadStream&) = delete;

  // Uploads the vertices and draws them with the shader in use: one draw
  // call, none for no quads.
  template <class Vertex>
  int Draw(const std::vector<Vertex>& vertices, Depth depth) {
    return Draw(vertices.data(), vertices.size() * sizeof(Vertex), vertices.size() / 4, depth);
  }

 private:
  int Draw(const void* vertices, std::size_t vertexBytes, std::size_t quads, Depth depth);

  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::size_t indexQuads_ = 0;
};

}  // namespace engine
