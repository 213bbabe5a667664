#pragma once
#include <cstddef>

#include "platform/render/backend/Gl.h"

namespace engine {

// A vertex buffer refilled each frame with quads (four vertices each, in
// order round the quad) and the index buffer that makes two triangles of
// every quad. Its vertex array is bound while the caller sets attributes.
class GlQuadStream {
 public:
  GlQuadStream();
  ~GlQuadStream();
  GlQuadStream(const GlQuadStream&) = delete;
  GlQuadStream& operator=(const GlQuadStream&) = delete;

  // Binds the vertex array and the vertex buffer, for attribute set-up.
  void Bind() const;
  // Uploads the vertices and draws them: one draw call, none for no quads.
  int Draw(const void* vertices, std::size_t vertexBytes, std::size_t quads);

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::size_t indexQuads_ = 0;
};

}  // namespace engine
