/*
 * Streams quads to the GL through one vertex array, whose layout is fixed when it is built. Each
 * Draw sets the depth and blend state, replaces the vertices and draws with whatever shader the
 * caller has in use. The indices are the same for any quads, so they are kept between calls and
 * rebuilt only to hold more.
 */
#include "platform/render/backend/GlQuadStream.h"

#include <cstdint>

namespace engine {

GlQuadStream::GlQuadStream(std::size_t vertexBytes, std::initializer_list<int> floatsPerAttribute) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers this binding, so Draw gets the indices back by binding vao_ alone.
  // It doesn't remember the array buffer, which Draw binds again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  GLuint location = 0;
  std::size_t offset = 0;
  for (int floats : floatsPerAttribute) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(vertexBytes),
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
    ++location;
    offset += static_cast<std::size_t>(floats) * sizeof(float);
  }
  glBindVertexArray(0);
}

GlQuadStream::~GlQuadStream() {
  glDeleteBuffers(1, &ibo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

int GlQuadStream::Draw(const void* vertices, std::size_t vertexBytes, std::size_t quads, Depth depth) {
  if (quads == 0) return 0;
  if (depth == Depth::Tested) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Fresh storage each frame: the GL need not wait for last frame's draw to let go of the old.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STREAM_DRAW);
  if (quads > indexQuads_) {
    // Doubled so that slow growth seldom rebuilds: 10 quads make indices for 20, and the next
    // rebuild waits for the 21st.
    indexQuads_ = quads * 2;
    std::vector<std::uint32_t> indices;
    indices.reserve(indexQuads_ * 6);
    for (std::uint32_t q = 0; q < indexQuads_; ++q) {
      // Quad 1 gives 4, 5, 6 and 4, 6, 7: two triangles sharing the diagonal.
      for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  // The depth mask outlives this call, so it is opened again for the passes that follow.
  if (depth == Depth::Tested) glDepthMask(GL_TRUE);
  return 1;
}

}  // namespace engine
