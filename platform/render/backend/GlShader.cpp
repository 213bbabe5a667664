/*
 * Compiles a vertex and a fragment body and links them into one program. Create runs each body
 * through Compile, which puts Prelude's version line in front, then links the two and gives the
 * program id to a GlShader that deletes it when destroyed. A stage that does not compile or a
 * program that does not link is logged with the driver's text from InfoLog, deleted, and answered
 * with null. The GL context must be current throughout.
 */
#include "platform/render/backend/GlShader.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace engine {
namespace {

std::string Prelude() {
  // GLSL wants the version line first, so a body must not bring its own. ES fragment shaders have
  // no default precision for floats and would not compile without one.
  if (GlShader::ContextIsEs()) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  return "#version 330 core\n";
}

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The length counts the closing null and is 0 when there is no log; one zeroed char at least
  // keeps the result a valid empty string.
  std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, text.data())
          : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint Compile(std::string_view name, GLenum stage, std::string_view body) {
  const std::string source = Prelude() + std::string(body);
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error("Shader '" + std::string(name) + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               ") did not compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool GlShader::ContextIsEs() {
#if defined(__EMSCRIPTEN__)
  return true;
#else
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version && std::strstr(version, "OpenGL ES") != nullptr;
#endif
}

std::unique_ptr<GlShader> GlShader::Create(std::string_view name, std::string_view vertexSource,
                                           std::string_view fragmentSource) {
  const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
  // Tried only after the vertex stage compiled, so a zero here stands for either failure.
  const GLuint fragment = vertex ? Compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
  if (!fragment) {
    if (vertex) glDeleteShader(vertex);
    return nullptr;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Only flags them: attached shaders live until the program goes.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error("Shader '" + std::string(name) + "' did not link: " + InfoLog(program, true));
    glDeleteProgram(program);
    return nullptr;
  }
  return std::unique_ptr<GlShader>(new GlShader(program));
}

GlShader::~GlShader() { glDeleteProgram(program_); }

}  // namespace engine
