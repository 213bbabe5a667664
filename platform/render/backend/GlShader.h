#pragma once
#include <memory>
#include <string_view>

#include "platform/render/backend/Gl.h"

namespace engine {

// A linked vertex and fragment program. The sources are written once for
// GLSL 3.30 core and GLSL ES 3.00 alike; Create puts the version line (and
// the ES precision lines) in front for the context at hand.
class GlShader {
 public:
  // Null, with the compiler's or linker's words logged under `name`, on failure.
  static std::unique_ptr<GlShader> Create(std::string_view name, std::string_view vertexSource,
                                          std::string_view fragmentSource);
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  void Use() const { glUseProgram(program_); }
  // -1 for a uniform the program does not have (the GL then ignores sets).
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  GLuint program() const { return program_; }

  // True when the current context speaks GLSL ES.
  static bool ContextIsEs();

 private:
  explicit GlShader(GLuint program) : program_(program) {}
  GLuint program_;
};

}  // namespace engine
