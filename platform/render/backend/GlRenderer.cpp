/*
 * Draws a world's picture in two steps: Prepare reads the scene into frame_, casters_ and the
 * batches, and Submit hands the result to the GL. Meshes are grouped into one batch a shape, drawn
 * instanced on a GPU or merged on the CPU for a software rasteriser. When merging, helper threads
 * run from Prepare into Submit, reading the shared frame state and writing the batches, so
 * FinishMerging must come before any of that changes. Submit draws the sky, then the meshes,
 * shadows, trails, particles and texts.
 */
#include "platform/render/backend/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/backend/FrameJobs.h"
#include "platform/render/backend/GlParticleBatch.h"
#include "platform/render/backend/GlShader.h"
#include "platform/render/backend/GlShadowBatch.h"
#include "platform/render/backend/GlSky.h"
#include "platform/render/backend/GlTextureArray.h"
#include "platform/render/backend/GlTrailBatch.h"
#include "platform/render/backend/PrimitiveMesh.h"
#include "platform/render/backend/RenderPose.h"
#include "platform/render/backend/SceneLighting.h"
#include "platform/ui/backend/WorldTextRenderer.h"

namespace engine {
namespace {

// Light is worked out per vertex: cheap on a software rasteriser and, with
// flat-faced parts, the same as per pixel for directional light.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aTint;
layout(location = 4) in vec2 aRole;
layout(location = 5) in vec4 aModel0;
layout(location = 6) in vec4 aModel1;
layout(location = 7) in vec4 aModel2;
layout(location = 8) in vec4 aModel3;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec4 aDetail;
layout(location = 11) in vec4 aTiling;
layout(location = 12) in vec4 aEmission;
layout(location = 13) in vec4 aRim;
uniform mat4 uViewProjection;
uniform int uLightCount;
uniform vec4 uLightPosition[4];   // xyz, w: 0 directional, 1 point, 2 spot
uniform vec4 uLightDirection[4];  // the way it shines; w: the spot cone's cosine
uniform vec4 uLightColor[4];      // rgb times intensity; w: range
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uEye;
uniform float uRimPower;
uniform vec4 uFog;                // density, start, end
out vec4 vColor;
out vec3 vUv;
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
  vec3 rim = vec3(0.0);
  if (dot(aRim.rgb, vec3(1.0)) > 0.0) {
    float edge = 1.0 - clamp(dot(n, normalize(uEye - world.xyz)), 0.0, 1.0);
    rim = aRim.rgb * pow(edge, uRimPower);
  }
  float own = 1.0 - aRole.x - aRole.y;
  vec3 albedo = aTint * (aRole.x * aColor.rgb + aRole.y * aDetail.rgb + vec3(own));
  float fog = uFog.x <= 0.0 ? 0.0 : uFog.x * clamp((length(world.xyz - uEye) - uFog.y) / (uFog.z - uFog.y), 0.0, 1.0);
  vColor = vec4(albedo * light + rim + aEmission.rgb, fog);
  vUv = vec3(aUv * aTiling.xy + aTiling.zw, aDetail.w);
  gl_Position = uViewProjection * world;
}
)";

// Texture and fog per pixel, shared by both ways of batching.
constexpr const char* kFragment = R"(
uniform highp sampler2DArray uTextures;
uniform vec3 uFogColor;
in vec4 vColor;
in vec3 vUv;
out vec4 fragColor;
void main() {
  vec3 texel = texture(uTextures, vUv).rgb;
  fragColor = vec4(mix(vColor.rgb * texel, uFogColor, vColor.a), 1.0);
}
)";

// Untextured meshes skip the texture: a software rasteriser pays for every fetch.
constexpr const char* kPlainFragment = R"(
uniform vec3 uFogColor;
in vec4 vColor;
in vec3 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(mix(vColor.rgb, uFogColor, vColor.a), 1.0); }
)";

// Merged vertices come in world space and already lit, so only the projection is left. The outputs
// match the lit vertex shader's, which lets both share the fragment shaders.
constexpr const char* kPlacedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec3 vUv;
void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The clear colour when there is no camera to give one.
constexpr Color kNoCameraBackground{0.08f, 0.08f, 0.1f, 1};

// Null for a renderer of any other type, which GatherMeshes still lets cast a shadow.
const Mesh* MeshOf(const Renderer& renderer) {
  if (auto* mesh = dynamic_cast<const MeshRenderer*>(&renderer)) return &mesh->mesh();
  if (auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer)) return &skinned->sharedMesh();
  return nullptr;
}

// The main camera wins, then the first one registered. Null means there is nothing to draw
// through, and Submit then only clears the screen.
Camera* DrawingCamera(World& world, const RenderSystem* system) {
  if (Camera* main = Camera::main(world)) return main;
  return system && !system->cameras().empty() ? system->cameras().front() : nullptr;
}

void Put(float* to, Color c) { to[0] = c.r, to[1] = c.g, to[2] = c.b, to[3] = c.a; }

// The scene's settings, or the defaults a scene without them draws with.
const RenderSettings& SettingsOf(World& world, std::optional<RenderSettings>& defaults) {
  // The defaults are built inside the caller's optional, so the returned reference may be used
  // only while that optional lives.
  if (const RenderSettings* found = world.findService<RenderSettings>()) return *found;
  return defaults.emplace(world);
}

}  // namespace

// Needs a current GL context, since it compiles shaders, builds buffers and asks the GL for its
// name. Each vertex shader is paired with both fragment shaders, which lets DrawMeshes pick by
// batching and by texture.
GlRenderer::GlRenderer(GlyphAtlas& atlas, GlyphTexture& glyphs)
    : lit_(GlShader::Create("lit", kVertex, kFragment)),
      placed_(GlShader::Create("placed", kPlacedVertex, kFragment)),
      litPlain_(GlShader::Create("lit plain", kVertex, kPlainFragment)),
      placedPlain_(GlShader::Create("placed plain", kPlacedVertex, kPlainFragment)),
      textures_(std::make_unique<GlTextureArray>()),
      shadows_(std::make_unique<GlShadowBatch>()),
      sky_(std::make_unique<GlSky>()),
      particles_(std::make_unique<GlParticleBatch>()),
      trails_(std::make_unique<GlTrailBatch>()),
      texts_(std::make_unique<WorldTextRenderer>(atlas, glyphs)) {
  // Every built-in shape gets its batch up front, at the index of its MeshKind, so BatchFor can
  // look it up by the kind's value.
  for (int kind = 0; kind < kKinds; ++kind) {
    Batch& batch = primitives_[static_cast<std::size_t>(kind)];
    batch.mesh = std::make_unique<GlMeshBatch>(PrimitiveMesh::Build(static_cast<MeshKind>(kind)));
    // These two are flat sheets: with back faces culled they would vanish when seen from behind.
    batch.twoSided = kind == static_cast<int>(MeshKind::Quad) || kind == static_cast<int>(MeshKind::Plane);
  }
  if (IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))) batching_ = MeshBatching::Merged;
}

// Looks for the names anywhere in the string, because drivers put other details around them. A
// null name counts as hardware.
bool GlRenderer::IsSoftwareRenderer(const char* name) {
  if (!name) return false;
  const std::string_view n(name);
  for (std::string_view soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
    if (n.find(soft) != std::string_view::npos) return true;
  }
  return false;
}

// Helpers still merging write into the batches.
GlRenderer::~GlRenderer() { FinishMerging(); }

// Finds the batch a mesh is drawn with. A library mesh gets its GL buffers the first time it is
// asked for and keeps them until the library's version changes. With no library, or a name the
// library lacks, the mesh falls back to the primitive that DrawnKind picks.
GlRenderer::Batch& GlRenderer::BatchFor(const Mesh& mesh, const MeshLibrary* library) {
  if (mesh.kind == MeshKind::Named && library) {
    // Any change in the library drops every named batch, not just the changed one. drawn_ points
    // into these batches, so GatherMeshes empties it before the first call here, and no helper may
    // still be merging.
    if (library->version() != namedVersion_) {
      named_.clear();
      namedVersion_ = library->version();
    }
    auto it = named_.find(mesh.name);
    if (it != named_.end()) return it->second;
    if (const MeshData* data = library->Find(mesh.name)) {
      Batch& batch = named_[mesh.name];
      batch.mesh = std::make_unique<GlMeshBatch>(*data);
      // Tells GatherMeshes to leave the mesh's size out of the scale.
      batch.named = true;
      return batch;
    }
  }
  return primitives_[static_cast<std::size_t>(PrimitiveMesh::DrawnKind(mesh))];
}

// Packs the lights into the vec4 arrays the lit vertex shader reads. Only the instanced way needs
// this, as merged vertices are lit on the CPU.
void GlRenderer::SetLitUniforms(GlShader& lit, const SceneLighting& lighting) {
  lit.Use();
  float positions[SceneLighting::kMaxLights * 4] = {}, directions[SceneLighting::kMaxLights * 4] = {},
        colors[SceneLighting::kMaxLights * 4] = {};
  for (int i = 0; i < lighting.count; ++i) {
    const SceneLighting::Source& l = lighting.sources[static_cast<std::size_t>(i)];
    // The type travels as a float and the shader tells the kinds apart at 0.5 and 1.5, so the
    // enum's values have to stay 0 directional, 1 point, 2 spot.
    const float values[3][4] = {{l.position.x, l.position.y, l.position.z, static_cast<float>(l.type)},
                                {l.direction.x, l.direction.y, l.direction.z, l.cone},
                                {l.color.x, l.color.y, l.color.z, l.range}};
    for (int k = 0; k < 4; ++k) {
      positions[i * 4 + k] = values[0][k];
      directions[i * 4 + k] = values[1][k];
      colors[i * 4 + k] = values[2][k];
    }
  }
  glUniform1i(lit.Uniform("uLightCount"), lighting.count);
  // The arrays go over whole, with zeros past the last light. The shader declares them with four
  // elements, so kMaxLights and that size have to change together.
  glUniform4fv(lit.Uniform("uLightPosition"), SceneLighting::kMaxLights, positions);
  glUniform4fv(lit.Uniform("uLightDirection"), SceneLighting::kMaxLights, directions);
  glUniform4fv(lit.Uniform("uLightColor"), SceneLighting::kMaxLights, colors);
  glUniform3f(lit.Uniform("uSky"), lighting.sky.x, lighting.sky.y, lighting.sky.z);
  glUniform3f(lit.Uniform("uGround"), lighting.ground.x, lighting.ground.y, lighting.ground.z);
  glUniform3f(lit.Uniform("uEye"), lighting.eye.x, lighting.eye.y, lighting.eye.z);
  glUniform1f(lit.Uniform("uRimPower"), lighting.rimPower);
  glUniform4f(lit.Uniform("uFog"), lighting.fogDensity, lighting.fogStart, lighting.fogEnd, 0);
}

// Sorts the visible renderers into their batches' instance lists, notes the shadow casters on the
// way, and lists in drawn_ the batches that have something to draw.
void GlRenderer::GatherMeshes(World& world) {
  const RenderSystem* system = world.findService<RenderSystem>();
  const MeshLibrary* library = world.findService<MeshLibrary>();
  // Everything is emptied before the system is checked, so a world without a render system draws
  // no meshes left from the last frame.
  for (Batch& batch : primitives_) batch.Clear();
  for (auto& [name, batch] : named_) batch.Clear();
  instanceCount_ = 0;
  drawn_.clear();
  casters_.clear();
  if (!system) return;
  const bool merged = batching_ == MeshBatching::Merged;
  textures_->Sync(world.findService<TextureLibrary>());
  const std::vector<Renderer*>& renderers = system->renderers();
  for (std::size_t r = 0; r < renderers.size(); ++r) {
    const Renderer* renderer = renderers[r];
    // The walk mostly waits for each renderer's material and transform,
    // scattered in memory: asked for a few renderers ahead, they come in
    // while this one is worked out.
    if (r + 8 < renderers.size()) __builtin_prefetch(renderers[r + 8]->sharedMaterials().data());
    if (r + 4 < renderers.size()) {
      const Renderer& ahead = *renderers[r + 4];
      if (!ahead.sharedMaterials().empty()) __builtin_prefetch(&ahead.sharedMaterials().front()->surface());
      __builtin_prefetch(&ahead.transform());
    }
    // A hidden renderer casts no shadow either, as it leaves before casters_ is filled.
    if (!renderer->visible()) continue;
    const Mesh* mesh = MeshOf(*renderer);
    if (!mesh && !renderer->castShadows()) continue;
    const RenderPose pose = RenderPose::Of(renderer->transform());
    // The shadows take the placement worked out here rather than walk the parents again.
    if (renderer->castShadows()) {
      // A caster without a mesh counts as one unit in size, times its own scale. This comes ahead
      // of the test for vanished scales, so such casters are still listed.
      casters_.push_back({pose, Vector3::Scale(pose.scale, mesh ? mesh->size : Vector3::one())});
    }
    if (!mesh) continue;
    Batch& batch = BatchFor(*mesh, library);
    // A library mesh has its own dimensions; a primitive takes the mesh's size.
    const Vector3 scale = batch.named ? pose.scale : Vector3::Scale(pose.scale, mesh->size);
    // Shrunk to nothing (a detached part at the end of its shrink): nothing to draw.
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f || std::fabs(scale.z) < 1e-6f) continue;
    MeshInstance instance;
    const Matrix4x4 model = Matrix4x4::TRS(pose.position, pose.rotation, scale);
    std::copy(std::begin(model.m), std::end(model.m), instance.model);
    const auto& materials = renderer->sharedMaterials();
    const Material* material = !materials.empty() ? materials.front().get() : nullptr;
    // Renderers without a material share this default surface. It is static so that the walk
    // doesn't build one for each of them.
    static const Material::Surface kNoMaterial;
    const Material::Surface& surface = material ? material->surface() : kNoMaterial;
    Put(instance.color, surface.base);
    Put(instance.detail, surface.detail);
    Put(instance.emission, surface.emission);
    Put(instance.rim, surface.rim);
    const Vector2 tiling = surface.mainTextureScale;
    const Vector2 offset = material ? material->mainTextureOffset() : Vector2::zero();
    // The shader multiplies the texture position by the first two and then adds the last two.
    instance.uv[0] = tiling.x, instance.uv[1] = tiling.y, instance.uv[2] = offset.x, instance.uv[3] = offset.y;
    // Put has just written the detail colour's alpha here, so the layer must be stored after it.
    // DrawMeshes takes a layer of 0 as untextured.
    instance.detail[3] = material ? textures_->Layer(material->mainTexture()) : 0.f;
    // A merged batch turns each mirrored instance's winding itself.
    const bool mirrored = !merged && scale.x * scale.y * scale.z < 0;
    // An odd number of negative axes reverses the winding: scale (-1, 1, 1) has product -1 and
    // goes to list 1, while (-1, -1, 1) has product 1 and stays in list 0. In the merged way all
    // go to list 0, the only one Prepare's merge jobs read.
    batch.instances[mirrored ? 1 : 0].push_back(instance);
    ++instanceCount_;
  }

  // Library meshes (figures, the gun) stand in front of the primitives' floor
  // and walls: drawn first, they hide what lies behind them before a
  // software rasteriser shades it.
  for (auto& [name, batch] : named_) {
    // The place in drawn_ also numbers the batch's merge job, so the order must not change until
    // the jobs are done.
    if (!batch.instances[0].empty() || !batch.instances[1].empty()) drawn_.push_back(&batch);
  }
  for (Batch& batch : primitives_) {
    if (!batch.instances[0].empty() || !batch.instances[1].empty()) drawn_.push_back(&batch);
  }
}

// Works out which parts of the screen's rows the sky has to fill. It starts with all of them, and
// when there is a sky it narrows them to what the boxes leave open. It reads frame_.sky and the
// box instances, so both must be settled first. In the merged way it runs as job 0, beside merges
// that only read the same instances.
void GlRenderer::FindSkyRows() {
  const int width = static_cast<int>(frame_.merge.pixelWidth), height = static_cast<int>(frame_.merge.pixelHeight);
  frame_.skyRows = CoveredRows::Spans::All(height);
  if (!frame_.sky) return;
  const MergeView& view = frame_.merge;
  covered_.Begin(frame_.viewProjection, view.eye, view.forward, view.orthographic, width, height);
  // Both lists are walked, because instanced batches keep mirrored boxes in the second.
  for (const auto& list : primitives_[static_cast<std::size_t>(MeshKind::Box)].instances) {
    for (const MeshInstance& instance : list) covered_.AddBox(instance.model);
  }
  frame_.skyRows = covered_.Open();
}

// Blocks until every job of the frame is done, side jobs included. Calling it again does nothing,
// since merging_ is then false. The job count comes from drawn_, so drawn_ must not change between
// Start and this wait.
void GlRenderer::FinishMerging() {
  if (!merging_) return;
  for (std::size_t i = 0; i < drawn_.size() + kSideJobs; ++i) jobs_->Wait(i);
  merging_ = false;
}

// Draws the batches in drawn_'s order and returns the number of draw calls. In the merged way it
// relies on the jobs Prepare started, and takes each batch once its own job is done.
int GlRenderer::DrawMeshes() {
  if (drawn_.empty()) return 0;
  const bool merged = batching_ == MeshBatching::Merged;
  const SceneLighting& lighting = frame_.lighting;
  GlShader& textured = merged ? *placed_ : *lit_;
  GlShader& plain = merged ? *placedPlain_ : *litPlain_;
  // Uniforms belong to a single shader, so both are set up although a frame may use just one. The
  // light uniforms are skipped when merged, because the colours already hold the light.
  for (GlShader* shader : {&textured, &plain}) {
    if (!merged) SetLitUniforms(*shader, lighting);
    shader->Use();
    glUniformMatrix4fv(shader->Uniform("uViewProjection"), 1, GL_FALSE, frame_.viewProjection.data());
    glUniform3f(shader->Uniform("uFogColor"), lighting.fogColor.x, lighting.fogColor.y, lighting.fogColor.z);
  }
  textured.Use();
  // glUniform1i writes to the shader in use, hence the Use just before. The 0 names the texture
  // unit the array is bound to on the next line.
  glUniform1i(textured.Uniform("uTextures"), 0);
  textures_->Bind(GL_TEXTURE0);

  // Set in full each frame, because other passes leave their own state behind: GlQuadStream, for
  // one, leaves the depth test at GL_LEQUAL.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glCullFace(GL_BACK);
  int calls = 0;
  for (std::size_t i = 0; i < drawn_.size(); ++i) {
    Batch& batch = *drawn_[i];
    // One textured instance is enough to send the whole batch through the texture shader, as its
    // instances are drawn together.
    const auto hasTexture = [](const std::vector<MeshInstance>& list) {
      return std::any_of(list.begin(), list.end(), [](const MeshInstance& i) { return i.detail[3] > 0; });
    };
    (hasTexture(batch.instances[0]) || hasTexture(batch.instances[1]) ? textured : plain).Use();
    if (merged) {
      // Merged batches come culled already.
      glDisable(GL_CULL_FACE);
      // Merge fills the arrays that DrawMerged uploads, so this batch's job must be over. Later
      // batches can go on merging while this one is handed over.
      jobs_->Wait(i + kSideJobs);
      calls += batch.mesh->DrawMerged();
      continue;
    }
    batch.twoSided ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
    for (int mirrored = 0; mirrored < 2; ++mirrored) {
      // Mirrored instances wind the other way on screen, so the front is swapped for them. A batch
      // takes up to two calls here, one for each list that isn't empty.
      glFrontFace(mirrored ? GL_CW : GL_CCW);
      calls += batch.mesh->Draw(batch.instances[static_cast<std::size_t>(mirrored)], MeshBatching::Instanced,
                                frame_.merge);
    }
  }
  // The loop ends on the mirrored list with GL_CW set, so the usual winding is put back for the
  // passes after it.
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  return calls;
}

// Takes everything Submit needs from the world for a picture of width by height pixels. In the
// merged way it returns while helpers are still at work, so frame_, casters_ and the batches must
// be left alone until FinishMerging.
void GlRenderer::Prepare(World& world, int width, int height) {
  // A frame prepared and never drawn still has helpers merging into its batches.
  FinishMerging();
  RenderSystem* system = world.findService<RenderSystem>();
  Camera* camera = DrawingCamera(world, system);
  frame_ = PreparedFrame{};
  frame_.camera = camera;
  // Set even when there is no camera, so that Submit still clears the screen.
  frame_.prepared = true;
  if (!ready() || !camera) return;
  std::optional<RenderSettings> defaults;
  const RenderSettings& settings = SettingsOf(world, defaults);
  SceneLighting& lighting = frame_.lighting;
  lighting.Take(settings);
  lighting.eye = camera->transform().position();
  for (const Light* light : system->lights()) {
    if (!light->isActiveAndEnabled()) continue;
    // The first enabled directional light that casts shadows is the one used. It is picked before
    // Add is tried, so a light that Add turns down can still cast them.
    if (!frame_.shadowLight && light->castsShadows() && light->type() == LightType::Directional) {
      frame_.shadowLight = light;
    }
    if (!lighting.Add(*light)) break;
  }
  // With no light taken from the scene, a default one stands in.
  if (lighting.count == 0) lighting.AddDefault();

  frame_.view = camera->worldToCameraMatrix();
  frame_.projection = camera->projectionMatrix();
  // The view applies first and the projection second, in the order the shaders multiply.
  frame_.viewProjection = frame_.projection * frame_.view;
  MergeView& merge = frame_.merge;
  // merge points at the lighting and the matrix inside frame_ itself, so copies of it stay valid
  // only until frame_ is next reset.
  merge.lighting = &lighting;
  merge.eye = camera->transform().position();
  merge.forward = camera->transform().forward();
  merge.orthographic = camera->orthographic();
  merge.viewProjection = &frame_.viewProjection;
  merge.pixelWidth = static_cast<float>(width);
  merge.pixelHeight = static_cast<float>(height);
  GatherMeshes(world);
  // Has to be set before FindSkyRows runs, here or on a helper, because that returns early without
  // it.
  frame_.sky = sky_->Fills(settings);
  // The camera's axes are copied in, but the world is held by reference and so has to outlive the
  // job.
  const auto layTexts = [this, &world, right = camera->transform().right(), up = camera->transform().up()] {
    texts_->Build(world, frame_.view, frame_.projection, right, up, frame_.merge.pixelHeight);
  };
  // Without a shadow light the direction is zero, and the strength passed below is 0 as well.
  const Vector3 toward = frame_.shadowLight ? frame_.shadowLight->transform().forward() : Vector3::zero();
  // The settings may live in the local defaults, which are gone once Prepare returns, so the two
  // numbers are copied into the lambda.
  const auto castShadows = [this, toward, height = settings.shadowPlaneHeight, strength = settings.shadowStrength] {
    shadows_->Build(casters_, toward, height, frame_.shadowLight ? strength : 0.f, frame_.lighting);
  };
  // The instanced way does the side work here on the calling thread and leaves merging_ false, so
  // Submit waits for nothing.
  if (batching_ != MeshBatching::Merged) {
    FindSkyRows();
    layTexts();
    return castShadows();
  }
  // From here on the texts and shadows are worked out and the batches
  // merged on other threads, while the GL still finishes the last frame and
  // then takes this one's batches as they come ready.
  if (!jobs_) jobs_ = std::make_unique<FrameJobs>();
  // The side jobs take the first kSideJobs numbers and the batches follow, so job kSideJobs merges
  // drawn_[0]. Another side job would need kSideJobs raised with it, or it would take the first
  // batch's number.
  jobs_->Start(drawn_.size() + kSideJobs, [this, layTexts, castShadows](std::size_t i) {
    if (i == 0) return FindSkyRows();
    if (i == 1) return layTexts();
    if (i == 2) return castShadows();
    Batch& batch = *drawn_[i - kSideJobs];
    // Each job changes its own copy, since all of them read frame_.merge at the same time.
    MergeView own = frame_.merge;
    // Quads and planes are seen from both sides (a tumbling bill shows its back).
    own.cullBackFaces = !batch.twoSided;
    batch.mesh->Merge(batch.instances[0], own);
  });
  merging_ = true;
}

// Clears the screen, draws the prepared frame and returns the number of draw calls. Each Prepare
// feeds one Submit: a second call finds prepared false and leaves the screen as it is.
int GlRenderer::Submit(World& world) {
  if (!frame_.prepared) return 0;
  frame_.prepared = false;
  Camera* camera = frame_.camera;
  const Color background = camera ? camera->backgroundColor() : kNoCameraBackground;
  std::optional<RenderSettings> defaults;
  const RenderSettings& settings = SettingsOf(world, defaults);
  const bool drawing = ready() && camera;
  // glClear leaves the depth buffer untouched while the depth mask is shut, so it is opened first.
  glDepthMask(GL_TRUE);
  glClearColor(background.r, background.g, background.b, 1);
  // Where the sky paints every pixel, clearing the colour first is a pass
  // over the screen no one sees. The stencil goes with the depth: a depth
  // buffer that shares its words with a stencil is cleared by a plain fill
  // then, not by a masked write to every pixel.
  glClearStencil(0);
  const GLbitfield depth = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  // The colour is still cleared when the sky won't fill the screen or nothing is to be drawn.
  glClear(drawing && sky_->Fills(settings) ? depth : GL_COLOR_BUFFER_BIT | depth);
  if (!drawing) return 0;

  // Job 0 writes the sky rows read on the next line. The other jobs may still be running.
  if (merging_) jobs_->Wait(0);
  int calls = sky_->Draw(*camera, settings, frame_.skyRows, static_cast<int>(frame_.merge.pixelWidth));
  calls += DrawMeshes();
  // The bulk of the picture starts rasterising (a software GL's threads wait
  // for a flush) while the shadows, effects, texts and the UI are handed over.
  glFlush();
  // The shadows and texts drawn below are built by jobs 1 and 2, which DrawMeshes doesn't wait
  // for. Past this point no helper reads the world or the batches.
  FinishMerging();
  calls += shadows_->Draw(frame_.viewProjection);
  RenderSystem* system = world.findService<RenderSystem>();
  calls += trails_->Draw(system->trails(), world.time().time(), camera->transform().position(), frame_.viewProjection);
  // Particles test depth without writing it, so the meshes must be in the depth buffer by now to
  // hide those behind them.
  calls += particles_->Draw(system->particleSystems(), frame_.view, frame_.projection);
  calls += texts_->Draw(frame_.view, frame_.projection);
  // The quad stream leaves blending on, so it is switched off for whatever draws next.
  glDisable(GL_BLEND);
  return calls;
}

}  // namespace engine
