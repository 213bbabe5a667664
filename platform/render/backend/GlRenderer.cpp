#include "platform/render/backend/GlRenderer.h"

#include <cmath>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/backend/GlParticleBatch.h"
#include "platform/render/backend/GlShader.h"
#include "platform/render/backend/GlTrailBatch.h"
#include "platform/render/backend/PrimitiveMesh.h"
#include "platform/render/backend/SceneLighting.h"
#include "platform/ui/backend/WorldTextRenderer.h"

namespace engine {
namespace {

// Light is worked out per vertex: cheap on a software rasteriser and, with
// flat-faced parts, the same as per pixel for directional light.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform int uLightCount;
uniform vec4 uLightPosition[4];   // xyz, w: 0 directional, 1 point, 2 spot
uniform vec4 uLightDirection[4];  // the way it shines; w: the spot cone's cosine
uniform vec4 uLightColor[4];      // rgb times intensity; w: range
uniform vec3 uSky;
uniform vec3 uGround;
out vec3 vColor;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 m = mat3(model);
  // The inverse transpose of a rotation times a scale is the rotation over the scale.
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = m * (aNormal / max(scale2, vec3(1e-12)));
  n = n / max(length(n), 1e-12);
  vec3 light = mix(uGround, uSky, n.y * 0.5 + 0.5);
  for (int i = 0; i < 4; ++i) {
    if (i >= uLightCount) break;
    vec3 toLight = -uLightDirection[i].xyz;
    float reach = 1.0;
    if (uLightPosition[i].w > 0.5) {
      vec3 d = uLightPosition[i].xyz - world.xyz;
      float distance = length(d);
      toLight = d / max(distance, 1e-5);
      float f = clamp(1.0 - distance / max(uLightColor[i].w, 1e-5), 0.0, 1.0);
      reach = f * f;
      if (uLightPosition[i].w > 1.5) {
        float c = dot(-toLight, uLightDirection[i].xyz);
        reach *= smoothstep(uLightDirection[i].w, mix(uLightDirection[i].w, 1.0, 0.2), c);
      }
    }
    light += uLightColor[i].rgb * max(dot(n, toLight), 0.0) * reach;
  }
  vColor = aColor.rgb * light;
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

constexpr const char* kPlacedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aColor;
uniform mat4 uViewProjection;
out vec3 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr Color kNoCameraBackground{0.08f, 0.08f, 0.1f, 1};

const Mesh* MeshOf(const Renderer& renderer) {
  if (auto* mesh = dynamic_cast<const MeshRenderer*>(&renderer)) return &mesh->mesh();
  if (auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer)) return &skinned->sharedMesh();
  return nullptr;
}

Color BaseColor(const Renderer& renderer) {
  const auto& materials = renderer.sharedMaterials();
  return !materials.empty() && materials.front() ? materials.front()->color() : Color::white();
}

Camera* DrawingCamera(World& world, const RenderSystem* system) {
  if (Camera* main = Camera::main(world)) return main;
  return system && !system->cameras().empty() ? system->cameras().front() : nullptr;
}

}  // namespace

GlRenderer::GlRenderer(GlyphAtlas& atlas, GlyphTexture& glyphs)
    : lit_(GlShader::Create("lit", kVertex, kFragment)),
      placed_(GlShader::Create("placed", kPlacedVertex, kFragment)),
      particles_(std::make_unique<GlParticleBatch>()),
      trails_(std::make_unique<GlTrailBatch>()),
      texts_(std::make_unique<WorldTextRenderer>(atlas, glyphs)) {
  for (int kind = 0; kind < kKinds; ++kind) {
    meshes_[static_cast<std::size_t>(kind)] =
        std::make_unique<GlMeshBatch>(PrimitiveMesh::Build(static_cast<MeshKind>(kind)));
  }
  if (IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))) batching_ = MeshBatching::Merged;
}

bool GlRenderer::IsSoftwareRenderer(const char* name) {
  if (!name) return false;
  const std::string_view n(name);
  for (std::string_view soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
    if (n.find(soft) != std::string_view::npos) return true;
  }
  return false;
}

GlRenderer::~GlRenderer() = default;

int GlRenderer::DrawMeshes(World& world, const Camera& camera, const Matrix4x4& viewProjection) {
  const RenderSystem* system = world.findService<RenderSystem>();
  for (auto& kind : instances_) {
    for (auto& list : kind) list.clear();
  }
  instanceCount_ = 0;
  if (!system) return 0;
  for (const Renderer* renderer : system->renderers()) {
    const Mesh* mesh = MeshOf(*renderer);
    if (!mesh || !renderer->visible()) continue;
    const Transform& t = renderer->transform();
    const Vector3 scale = Vector3::Scale(t.lossyScale(), mesh->size);
    // Shrunk to nothing (a detached part at the end of its shrink): nothing to draw.
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f || std::fabs(scale.z) < 1e-6f) continue;
    MeshInstance instance;
    const Matrix4x4 model = Matrix4x4::TRS(t.position(), t.rotation(), scale);
    std::copy(std::begin(model.m), std::end(model.m), instance.model);
    const Color c = BaseColor(*renderer);
    instance.color[0] = c.r, instance.color[1] = c.g, instance.color[2] = c.b, instance.color[3] = 1;
    const bool mirrored = scale.x * scale.y * scale.z < 0;
    instances_[static_cast<std::size_t>(PrimitiveMesh::DrawnKind(*mesh))][mirrored ? 1 : 0].push_back(instance);
    ++instanceCount_;
  }

  SceneLighting lighting;
  for (const Light* light : system->lights()) {
    if (light->isActiveAndEnabled() && !lighting.Add(*light)) break;
  }
  if (lighting.count == 0) lighting.AddDefault();

  const bool merged = batching_ == MeshBatching::Merged && placed_;
  if (merged) {
    placed_->Use();
    glUniformMatrix4fv(placed_->Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.data());
  } else {
    lit_->Use();
    glUniformMatrix4fv(lit_->Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.data());
    float positions[SceneLighting::kMaxLights * 4] = {}, directions[SceneLighting::kMaxLights * 4] = {},
          colors[SceneLighting::kMaxLights * 4] = {};
    for (int i = 0; i < lighting.count; ++i) {
      const SceneLighting::Source& l = lighting.sources[static_cast<std::size_t>(i)];
      const float values[3][4] = {{l.position.x, l.position.y, l.position.z, static_cast<float>(l.type)},
                                  {l.direction.x, l.direction.y, l.direction.z, l.cone},
                                  {l.color.x, l.color.y, l.color.z, l.range}};
      for (int k = 0; k < 4; ++k) {
        positions[i * 4 + k] = values[0][k];
        directions[i * 4 + k] = values[1][k];
        colors[i * 4 + k] = values[2][k];
      }
    }
    glUniform1i(lit_->Uniform("uLightCount"), lighting.count);
    glUniform4fv(lit_->Uniform("uLightPosition"), SceneLighting::kMaxLights, positions);
    glUniform4fv(lit_->Uniform("uLightDirection"), SceneLighting::kMaxLights, directions);
    glUniform4fv(lit_->Uniform("uLightColor"), SceneLighting::kMaxLights, colors);
    glUniform3f(lit_->Uniform("uSky"), lighting.sky.x, lighting.sky.y, lighting.sky.z);
    glUniform3f(lit_->Uniform("uGround"), lighting.ground.x, lighting.ground.y, lighting.ground.z);
  }

  MergeView view;
  view.lighting = &lighting;
  view.eye = camera.transform().position();
  view.forward = camera.transform().forward();
  view.orthographic = camera.orthographic();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glCullFace(GL_BACK);
  int calls = 0;
  for (int kind = 0; kind < kKinds; ++kind) {
    // Quads and planes are seen from both sides (a tumbling bill shows its back).
    const bool twoSided = kind == static_cast<int>(MeshKind::Quad) || kind == static_cast<int>(MeshKind::Plane);
    view.cullBackFaces = !twoSided;
    // Merged batches come culled already.
    (twoSided || merged) ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
    for (int mirrored = 0; mirrored < 2; ++mirrored) {
      glFrontFace(mirrored ? GL_CW : GL_CCW);
      const auto& list = instances_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(mirrored)];
      calls += meshes_[static_cast<std::size_t>(kind)]->Draw(list, merged ? MeshBatching::Merged : MeshBatching::Instanced, view);
    }
  }
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  return calls;
}

int GlRenderer::Draw(World& world, int width, int height) {
  (void)width;
  (void)height;
  RenderSystem* system = world.findService<RenderSystem>();
  Camera* camera = DrawingCamera(world, system);
  const Color background = camera ? camera->backgroundColor() : kNoCameraBackground;
  glDepthMask(GL_TRUE);
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera || !lit_ || !placed_) return 0;

  const Matrix4x4 view = camera->worldToCameraMatrix();
  const Matrix4x4 projection = camera->projectionMatrix();
  const Matrix4x4 viewProjection = projection * view;
  int calls = DrawMeshes(world, *camera, viewProjection);
  const Transform& eye = camera->transform();
  calls += trails_->Draw(system->trails(), world.time().time(), eye.position(), viewProjection);
  calls += particles_->Draw(system->particleSystems(), view, projection);
  calls += texts_->Draw(world, view, projection, eye.right(), eye.up());
  glDisable(GL_BLEND);
  return calls;
}

}  // namespace engine
