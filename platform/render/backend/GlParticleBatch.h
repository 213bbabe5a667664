#pragma once
#include <memory>
#include <vector>

#include "platform/math/Matrix4x4.h"

namespace engine {

class GlQuadStream;
class GlShader;
class ParticleSystem;

// Every live particle of every particle system as a soft round billboard
// facing the camera, all in one draw call. A particle fades out over the
// last part of its life, so bursts end softly rather than blink out.
class GlParticleBatch {
 public:
  GlParticleBatch();
  ~GlParticleBatch();
  GlParticleBatch(const GlParticleBatch&) = delete;
  GlParticleBatch& operator=(const GlParticleBatch&) = delete;

  bool ready() const { return shader_ != nullptr; }
  int Draw(const std::vector<ParticleSystem*>& systems, const Matrix4x4& view, const Matrix4x4& projection);
  int particleCount() const { return static_cast<int>(vertices_.size() / 4); }

 private:
  struct Vertex {
    float x, y, z, cornerX, cornerY, size;
    float r, g, b, a;
  };
  std::unique_ptr<GlShader> shader_;
  std::unique_ptr<GlQuadStream> stream_;
  int viewUniform_ = -1, projectionUniform_ = -1;
  std::vector<Vertex> vertices_;
};

}  // namespace engine
