#include "platform/render/backend/GlSky.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/backend/Gl.h"
#include "platform/render/backend/GlShader.h"

namespace engine {
namespace {

// Colours come per vertex: a software rasteriser then only blends them.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aColor;
out vec3 vColor;
void main() {
  vColor = aColor;
  gl_Position = vec4(aCorner, 1.0, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

constexpr int kBands = 12;

Color SkyAt(const RenderSettings& s, float up) {
  const auto mix = [](Color a, Color b, float t) { return a + (b - a) * t; };
  if (up >= 0) return mix(s.skyHorizon, s.skyZenith, std::pow(std::clamp(up * 1.6f, 0.f, 1.f), 0.7f));
  return mix(s.skyHorizon, s.skyNadir, std::clamp(-up * 6.f, 0.f, 1.f));
}

}  // namespace

GlSky::GlSky() : shader_(GlShader::Create("sky", kVertex, kFragment)) {
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(2 * sizeof(float))));
  glBindVertexArray(0);
  vao_ = vao, vbo_ = vbo;
}

GlSky::~GlSky() {
  const GLuint vbo = vbo_, vao = vao_;
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
}

bool GlSky::Fills(const RenderSettings& settings) const { return shader_ && settings.sky; }

int GlSky::Draw(const Camera& camera, const RenderSettings& settings, const CoveredRows::Spans& open, int width) {
  if (!Fills(settings) || open.count == 0) return 0;
  // Horizontal bands up the screen, each edge coloured for the height it
  // looks at (the view rolls not, so a row of the screen looks at one).
  std::array<float, (kBands + 1) * 2 * 5> vertices;
  std::size_t used = 0;
  for (int band = 0; band <= kBands; ++band) {
    const float y = static_cast<float>(band) / kBands;
    for (const float x : {0.f, 1.f}) {
      const Vector3 d = camera.ViewportPointToRay(Vector3{0.5f, y, 0}).direction;
      const Color c = SkyAt(settings, d.y);
      const float v[5] = {x * 2 - 1, y * 2 - 1, c.r, c.g, c.b};
      for (const float f : v) vertices[used++] = f;
    }
  }
  shader_->Use();
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STREAM_DRAW);
  // The bands stay whole and the scissor cuts them: the same triangles give
  // the same colours, pixel for pixel, wherever they are drawn.
  glEnable(GL_SCISSOR_TEST);
  for (int i = 0; i < open.count; ++i) {
    const CoveredRows::Span& rows = open.span[static_cast<std::size_t>(i)];
    glScissor(0, rows.first, width, rows.end - rows.first);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertices.size() / 5));
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  return open.count;
}

}  // namespace engine
