/*
 * Builds the playable arena from the configuration in a single pass and returns the few pointers a
 * driver needs. Solid boxes come from StaticBox, which also describes them to navigation, while
 * decoration comes from Prop, which only draws. Parts that must find each other do so through the
 * shared references in GameAssets: a setter component on a pool, the flash image, the virtual
 * camera or the weapon receives the same reference that the consumer holds. The order matters:
 * layers are named before objects take them, the static boxes stand before the navigation mesh is
 * built, and PlayView and the level manager come after the objects they work with.
 */
#include "app/scenes/GameScene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>
#include <vector>


#include "app/scenes/GunModel.h"
#include "app/scenes/PlayView.h"
#include "app/scenes/Prefabs.h"
#include "app/scenes/ProceduralTextures.h"
#include "app/scenes/ZombieModel.h"
#include "combat/levels/CameraManager.h"
#include "combat/levels/LevelManager.h"
#include "combat/refs/ImageRef.h"
#include "combat/refs/LeanGameobjectPoolRef.h"
#include "combat/refs/TransformRef.h"
#include "combat/refs/vCamRef.h"
#include "combat/weapon/Weapon.h"
#include "flow/money/MoneyManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/packages/pool/GameObjectPool.h"
#include "platform/packages/vcam/CameraBrain.h"
#include "platform/packages/vcam/VirtualCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Names the configured layers, then switches off the contacts the game has no use for. Bullet
// against BodyPart is not in the list, so shots still meet zombies, while parts in a crowd do not
// push one another and debris passes through bullets, parts and other debris.
void SetUpLayers(engine::World& world, const GameConfig& config) {
  auto& physics = world.service<engine::PhysicsWorld>();
  for (const auto& [name, layer] : config.layers) physics.SetLayerName(layer, name);
  const int bullet = config.Layer("Bullet"), part = config.Layer("BodyPart"), weapon = config.Layer("Weapon");
  const int debris = config.Layer("Debris");
  physics.IgnoreLayerCollision(bullet, bullet);
  physics.IgnoreLayerCollision(bullet, weapon);
  physics.IgnoreLayerCollision(bullet, debris);
  physics.IgnoreLayerCollision(part, part);
  physics.IgnoreLayerCollision(debris, debris);
  physics.IgnoreLayerCollision(debris, part);
}

// How a box of the layout is dressed: its colour, texture and the tiling
// that keeps the texture's scale whatever the box's size.
struct Dress {
  engine::Color color;
  const char* texture;
  // Divides the box's size to get the number of repeats, so a smaller value gives a denser
  // texture: a 4 m side at 2 m per tile repeats twice.
  float metresPerTile;
  bool castsShadow;
};

// The first match wins, so the order of the tests is part of the rule: "Wrecked Barrier" stops at
// "wreck" and becomes metal, not concrete. Words are found anywhere in the name, inside longer
// words too. Arena walls skip the name altogether.
Dress DressOf(const std::string& name, bool wall) {
  std::string n = name;
  // The byte goes in as unsigned char because tolower is undefined for negative values, which a
  // plain char may hold in a name with letters outside ASCII.
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto has = [&n](const char* word) { return n.find(word) != std::string::npos; };
  if (wall) return {{0.62f, 0.6f, 0.58f, 1}, "wall", 3.f, false};
  if (has("wreck") || has("car") || has("bus") || has("truck")) return {{0.55f, 0.3f, 0.22f, 1}, "metal", 2.f, true};
  if (has("barrier") || has("block") || has("wall") || has("concrete")) return {{0.7f, 0.68f, 0.64f, 1}, "wall", 2.f, true};
  if (has("barrel") || has("drum")) return {{0.25f, 0.42f, 0.3f, 1}, "metal", 1.f, true};
  if (has("container") || has("bin")) return {{0.3f, 0.45f, 0.55f, 1}, "metal", 2.5f, true};
  if (has("sandbag")) return {{0.58f, 0.5f, 0.35f, 1}, "", 1.f, true};
  // An empty name or one with no known word ends here, so a new kind of obstacle shows as a crate
  // until it gets a test of its own.
  return {{0.72f, 0.55f, 0.36f, 1}, "crate", 1.6f, true};
}

// Gives the same size to the collider, the mesh and the navigation source and leaves the
// transform's scale alone, so what is seen, hit and walked round agree. A change to one of the
// three sizes has to be made to the others.
GameObject* StaticBox(engine::World& world, const GameConfig::Box& box, int layer, engine::Color color, bool walkable) {
  GameObject* object = world.CreateGameObject(box.name.empty() ? "Box" : box.name);
  object->SetLayer(layer);
  object->transform().SetPosition(box.center);
  object->AddComponent<engine::BoxCollider>()->SetSize(box.size);
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(engine::Mesh::Primitive(engine::MeshKind::Box, box.size));
  // Textured later writes this box's texture and tiling into the material, and the tiling depends
  // on the box's own size, so boxes of different sizes cannot share one.
  renderer->SetSharedMaterial(engine::Material::Create(object->name(), color));
  auto* source = object->AddComponent<engine::NavMeshSource>();
  source->SetSize(box.size);
  source->SetKind(walkable ? engine::NavMeshSource::Kind::Walkable : engine::NavMeshSource::Kind::Obstacle);
  return object;
}

// Expects an object made by StaticBox: the renderer and its shared material must already be there,
// since this function only changes them.
void Textured(GameObject& object, const char* texture, engine::Vector2 tiling, bool castsShadow) {
  auto* renderer = object.GetComponent<engine::MeshRenderer>();
  engine::Material& material = *renderer->sharedMaterial();
  material.SetMainTexture(texture);
  material.SetMainTextureScale(tiling);
  renderer->SetCastShadows(castsShadow);
}

// Adds no collider and no navigation source, so a prop changes neither where zombies walk nor what
// bullets hit. Anything that has to block must go through StaticBox instead.
GameObject* Prop(engine::World& world, const char* name, engine::MeshKind kind, Vector3 at, Vector3 size,
                 engine::Color color, const char* texture = "", bool castsShadow = false) {
  GameObject* object = world.CreateGameObject(name);
  object->transform().SetPosition(at);
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(engine::Mesh::Primitive(kind, size));
  renderer->SetSharedMaterial(engine::Material::Create(name, color));
  renderer->sharedMaterial()->SetMainTexture(texture);
  renderer->SetCastShadows(castsShadow);
  return object;
}

// The light and air of the arena: a warm low sun that throws soft shadows,
// a blue sky fading to a hazy horizon, the haze itself over distance.
void SetUpLook(engine::World& world, const GameConfig& config, const GameConfig::Arena& arena) {
  auto& settings = world.service<engine::RenderSettings>();
  settings.sky = true;
  settings.skyZenith = {0.24f, 0.42f, 0.72f, 1};
  settings.skyHorizon = {0.86f, 0.8f, 0.7f, 1};
  settings.skyNadir = {0.4f, 0.36f, 0.32f, 1};
  settings.ambientSky = {0.46f, 0.5f, 0.6f, 1};
  settings.ambientGround = {0.3f, 0.25f, 0.2f, 1};
  settings.rimPower = 2.5f;
  settings.fogDensity = 0.75f;
  // Fog in the horizon's colour lets distant things melt into the sky instead of ending at a
  // visible edge. It copies the value, so it has to follow the line that sets skyHorizon.
  settings.fogColor = settings.skyHorizon;
  settings.fogStartDistance = 14;
  settings.fogEndDistance = 90;
  // The shadow plane is the top face of the ground: a slab 1 m thick centred at -0.5 puts it at 0.
  settings.shadowPlaneHeight = arena.ground.center.y + arena.ground.size.y * 0.5f;
  settings.shadowStrength = 0.75f;
  world.service<engine::TextureLibrary>().AddLater(ProceduralTextures::AddTo);
  auto& meshes = world.service<engine::MeshLibrary>();
  ZombieModel::AddTo(meshes);
  // The last argument is the weapon's foot above the ground. With the foot at 1.2 and the ground's
  // top at 0 it is 1.2, and the mount's legs reach down by that much.
  GunModel::AddTo(meshes, config.modelHeight, config.weaponPosition.y - settings.shadowPlaneHeight);
}

// What the layout gives, dressed: textures on the floor, walls and props,
// a fence along the tops of the walls and a skyline in the haze beyond.
void DressArena(engine::World& world, const GameConfig::Arena& arena) {
  const GameConfig::Box& g = arena.ground;
  const float floor = g.center.y + g.size.y * 0.5f;
  for (const auto& box : arena.walls) {
    const float top = box.center.y + box.size.y * 0.5f;
    // The longer horizontal side gives the wall's direction; a square footprint counts as running
    // along z.
    const bool alongZ = box.size.z >= box.size.x;
    const float length = alongZ ? box.size.z : box.size.x;
    // Counts the gaps, not the posts: 10 m gives 4 gaps of 2.5 m and five posts. The minimum of
    // one gap gives a short wall a post at each end and keeps the division below from dividing by
    // zero.
    const int posts = std::max(1, static_cast<int>(length / 2.2f));
    for (int i = 0; i <= posts; ++i) {
      // Runs from -0.5 to 0.5 inclusive, so the first and last posts stand exactly at the wall's
      // ends.
      const float t = -0.5f + static_cast<float>(i) / static_cast<float>(posts);
      const Vector3 at = box.center + (alongZ ? Vector3{0, 0, t * length} : Vector3{t * length, 0, 0});
      // A post is 1.2 m tall and centred 0.6 m above the wall, so its foot rests on the wall's
      // top.
      Prop(world, "Fence Post", engine::MeshKind::Box, {at.x, top + 0.6f, at.z}, {0.08f, 1.2f, 0.08f},
           {0.3f, 0.3f, 0.32f, 1});
    }
    // The upper rail at 1.15 sits just under the posts' 1.2 m tops; raise both together.
    for (float h : {0.5f, 1.15f}) {
      Prop(world, "Fence Rail", engine::MeshKind::Box, {box.center.x, top + h, box.center.z},
           alongZ ? Vector3{0.05f, 0.05f, length} : Vector3{length, 0.05f, 0.05f}, {0.36f, 0.36f, 0.38f, 1});
    }
  }
  // A broken skyline past the far end, grey in the haze.
  const float far = g.center.z + g.size.z * 0.5f;
  // Nine blocks have eight gaps, hence the division by 8, which carries the last block to the far
  // end of the span.
  for (int i = 0; i < 9; ++i) {
    const float x = g.center.x - g.size.x * 1.6f + g.size.x * 3.2f * static_cast<float>(i) / 8.f;
    // Sine and cosine of the index give an uneven row that is the same on every run: heights stay
    // between 4 and 8 m, and distances between 70 and 95 m past the ground's edge.
    const float height = 4.f + 4.f * std::fabs(std::sin(static_cast<float>(i) * 2.3f));
    const float depth = 70.f + 25.f * std::fabs(std::cos(static_cast<float>(i) * 1.7f));
    Prop(world, "Skyline", engine::MeshKind::Box, {x * 3.f, floor + height * 0.5f, far + depth},
         {g.size.x * 1.2f, height, 8.f}, {0.42f, 0.42f, 0.46f, 1});
  }
  // Rubble and barrels along the walls' feet, where they block nobody's way.
  for (int i = 0; i < 6; ++i) {
    // Even indices go to the left edge and odd ones to the right, 0.6 m in from the ground's side,
    // spread over the middle 60 percent of its length.
    const float side = i % 2 ? 1.f : -1.f;
    const float z = g.center.z - g.size.z * 0.3f + g.size.z * 0.6f * static_cast<float>(i) / 5.f;
    const float x = g.center.x + side * (g.size.x * 0.5f - 0.6f);
    // Barrels 0 and 3 are green and the others rust red; as 0 is even and 3 odd, each side gets
    // one green barrel.
    Prop(world, "Barrel", engine::MeshKind::Cylinder, {x, floor + 0.45f, z}, {0.55f, 0.45f, 0.55f},
         i % 3 ? engine::Color{0.55f, 0.22f, 0.12f, 1} : engine::Color{0.2f, 0.36f, 0.26f, 1}, "", true);
  }
}

// Makes one pool and hands Setter the shared reference it is to be reached by. The pool's own
// fields are filled in before the setter is added, and consumers such as the weapon take the same
// reference rather than a pointer to the pool.
template <class Setter, class Asset>
GameObject* Pool(engine::World& world, const char* name, engine::PrefabRef prefab, int capacity,
                 std::shared_ptr<Asset> asset) {
  GameObject* object = world.CreateGameObject(name);
  auto* pool = object->AddComponent<engine::GameObjectPool>();
  pool->prefab = std::move(prefab);
  pool->capacity = capacity;
  pool->preload = capacity;  // made with the scene: play then takes clones and makes none
  pool->recycle = true;  // the oldest clone is reused: the game never hands clones back
  object->AddComponent<Setter>()->SetLeanGameobjectPoolRef(std::move(asset));
  return object;
}

}  // namespace

// Expects the configuration to have the layers Bullet, BodyPart, Weapon, Debris, Ground and
// Obstacle. The returned handles are plain pointers to objects of this world, so they are good
// only while those objects exist.
GameSceneHandles BuildGameScene(engine::World& world, const GameConfig& config, GameAssets& assets) {
  SetUpLayers(world, config);
  world.screen().SetSize(config.screenWidth, config.screenHeight);

  // The layout of the level the level manager is about to load: it reads the same stored number.
  const GameConfig::Arena& arena = config.ArenaFor(world.prefs().GetInt("CurrentLevelID", 0));
  SetUpLook(world, config, arena);
  // The ground is the only box passed as walkable; obstacles and walls go in as obstacles to cut
  // out of it.
  GameObject* ground = StaticBox(world, arena.ground, config.Layer("Ground"), {0.62f, 0.55f, 0.46f, 1}, true);
  // One repeat per 3 m: a ground 30 m wide shows the texture ten times across.
  Textured(*ground, "ground", {arena.ground.size.x / 3.f, arena.ground.size.z / 3.f}, false);
  for (const auto& box : arena.obstacles) {
    const Dress dress = DressOf(box.name, false);
    GameObject* object = StaticBox(world, box, config.Layer("Obstacle"), dress.color, false);
    // Repeats are rounded so that the texture ends whole at the box's edges: 5 m at 1.6 m per tile
    // is 3.125 and becomes 3. A 0.5 m box would round to 0, so the result is held at 1 or more.
    const float across = std::max(box.size.x, box.size.z) / dress.metresPerTile;
    Textured(*object, dress.texture, {std::max(1.f, std::round(across)), std::max(1.f, std::round(box.size.y / dress.metresPerTile))},
             dress.castsShadow);
  }
  for (const auto& box : arena.walls) {
    const Dress dress = DressOf(box.name, true);
    GameObject* object = StaticBox(world, box, config.Layer("Obstacle"), dress.color, false);
    // Walls keep fractional repeats, so 10 m at 3 m per tile is 3.33 and the scale stays exact at
    // the cost of a cut tile at the end.
    Textured(*object, dress.texture, {std::max(box.size.x, box.size.z) / dress.metresPerTile, box.size.y / dress.metresPerTile},
             false);
  }
  DressArena(world, arena);
  engine::NavMeshBuildSettings navigation;
  navigation.agentRadius = config.navAgentRadius;
  navigation.maxAgents = config.navMaxAgents;
  // Has to come after the ground, obstacles and walls, whose NavMeshSource components describe the
  // surface. DressArena adds none, so its place in the order does not affect the mesh.
  world.service<engine::NavMeshSystem>().Build(navigation);

  GameObject* sun = world.CreateGameObject("Sun");
  // From the left and a little behind the camera: faces lit, shadows thrown aside where they show.
  sun->transform().SetEulerAngles({42, 70, 0});
  auto* sunLight = sun->AddComponent<engine::Light>();
  sunLight->SetColor({1.f, 0.93f, 0.8f, 1});
  sunLight->SetIntensity(0.95f);
  sunLight->SetCastsShadows(true);

  using PoolSetter = LeanGameobjectPoolRefSetter;
  // The bullet and muzzle flash references passed here are the ones the weapon receives below;
  // giving either side another object would break the link.
  Pool<PoolSetter>(world, "Bullet Pool", prefabs::Bullet(config, assets), config.bulletPool, assets.bulletPool);
  Pool<PoolSetter>(world, "Muzzle Flash Pool", prefabs::MuzzleFlash(), config.muzzleFlashPool, assets.muzzleFlashPool);
  Pool<PoolSetter>(world, "Hit Fx Pool", prefabs::Effect("Hit Fx", 8, 0.25f, 2.f, 0.06f, {1, 0.95f, 0.7f, 1}, 0.5f),
                   config.hitFxPool, assets.hitFxPool);
  Pool<PoolSetter>(world, "Explosion Pool", prefabs::Explosion(), config.explosionPool, assets.explosionPool);
  Pool<PoolSetter>(world, "Money Pool", prefabs::Bill(config), config.billPool, assets.moneyPool);

  // The user interface: the full-screen hit flash, and the gameplay layer with the reticle.
  GameObject* ui = world.CreateGameObject("UI");
  ui->AddComponent<engine::Canvas>();
  GameObject* gameplay = world.CreateGameObject("GameplayLayer", &ui->transform());
  auto& gameplayRect = engine::RectTransform::Of(*gameplay);
  // Anchors on opposite corners with a zero size delta make the layer fill its parent at any
  // screen size.
  gameplayRect.SetAnchors({0, 0}, {1, 1});
  gameplayRect.SetSizeDelta({0, 0});
  // The flash hangs on the canvas itself: its reference is filled at creation, whatever layer is shown.
  GameObject* flash = world.CreateGameObject("Hit Flash", &ui->transform());
  auto& flashRect = engine::RectTransform::Of(*flash);
  flashRect.SetAnchors({0, 0}, {1, 1});
  flashRect.SetSizeDelta({0, 0});
  auto* flashImage = flash->AddComponent<engine::Image>();
  // Starts fully transparent and is therefore invisible until its alpha is raised; the weapon
  // reaches it through the shared hitImage reference.
  flashImage->SetColor({0.85f, 0.05f, 0.05f, 0.f});
  // The flash covers the whole screen even when invisible, so it must not take presses meant for
  // what lies under it.
  flashImage->SetRaycastTarget(false);
  flash->AddComponent<DefaultNamespace::ImageRefSetter>()->SetImageRef(assets.hitImage);
  GameObject* reticleObject = world.CreateGameObject("Reticle", &gameplay->transform());
  engine::RectTransform::Of(*reticleObject).SetSizeDelta({56, 56});
  auto* reticle = reticleObject->AddComponent<engine::Image>();
  reticle->SetSprite("reticle");
  reticle->SetRaycastTarget(false);
  // The hit marker: four ticks round the reticle that flash when a bullet hits a zombie.
  std::vector<engine::Image*> hitMarker;
  // Each pair holds a corner's signs, so (-1, 1) puts a tick at (-24, 24). The ticks are children
  // of the reticle and move with it.
  for (const auto& [dx, dy] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
    GameObject* tick = world.CreateGameObject("Hit Marker", &reticleObject->transform());
    auto& rect = engine::RectTransform::Of(*tick);
    rect.SetSizeDelta({9, 9});
    rect.SetAnchoredPosition({dx * 24.f, dy * 24.f});
    auto* image = tick->AddComponent<engine::Image>();
    image->SetColor({1.f, 0.25f, 0.2f, 0.f});
    image->SetRaycastTarget(false);
    hitMarker.push_back(image);
  }

  // The camera rig: the in-game virtual camera behind the gun aims at the look-at point.
  GameObject* lookAt = world.CreateGameObject("Look At Point");
  lookAt->transform().SetPosition(config.cameraLookAt);
  GameObject* cameraObject = world.CreateGameObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform().SetPosition(config.cameraPosition);
  cameraObject->transform().LookAt(config.cameraLookAt);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetFieldOfView(config.fieldOfView);
  // Captures a bare camera pointer, which works because the brain and the camera are components of
  // the same object and go together.
  cameraObject->AddComponent<engine::CameraBrain>()->applyFieldOfView = [camera](float fov) { camera->SetFieldOfView(fov); };
  GameObject* vcamObject = world.CreateGameObject("In Game Camera");
  // The virtual camera starts with the same position and field of view as the real one, so the
  // view does not jump when the brain starts to follow it.
  vcamObject->transform().SetPosition(config.cameraPosition);
  auto* vcam = vcamObject->AddComponent<engine::VirtualCamera>();
  // The camera aims at the look-at point's height or a zombie's waist, and never at the gun's feet.
  GameObject* aim = world.CreateGameObject("Camera Aim");
  // Takes the higher of the two heights: a look-at point at 0 is lifted to kAimHeight, while a
  // higher one is kept. The aim is an object apart from the look-at point, which goes to the
  // camera manager.
  aim->transform().SetPosition(
      {config.cameraLookAt.x, std::max(config.cameraLookAt.y, PlayView::kAimHeight), config.cameraLookAt.z});
  vcam->lookAt = aim;
  vcam->fieldOfView = config.fieldOfView;
  vcamObject->AddComponent<vCamRefSetter>()->SetCamRef(assets.inGameCam);
  world.CreateGameObject("Camera Manager")->AddComponent<Project_::Scripts_::CameraManager>()->lookAtPoint =
      &lookAt->transform();

  // The weapon at the arena's edge: the base turns, the model on it kicks back.
  GameObject* weaponObject = world.CreateGameObject("Weapon");
  weaponObject->SetLayer(config.Layer("Weapon"));
  weaponObject->transform().SetPosition(config.weaponPosition);
  GameObject* model = world.CreateGameObject("Gun", &weaponObject->transform());
  // The model hangs at the pivot's height above the weapon's foot, the same modelHeight that
  // shaped the mount, so gun and mount meet.
  model->transform().SetLocalPosition({0, config.modelHeight, 0});
  auto* gunRenderer = model->AddComponent<engine::MeshRenderer>();
  engine::Mesh gunMesh = engine::Mesh::Named(GunModel::kGun);
  gunMesh.size = {0.66f, 0.4f, 1.7f};
  gunRenderer->SetMesh(gunMesh);
  gunRenderer->SetSharedMaterial(engine::Material::Create("Gun", {0.3f, 0.33f, 0.36f, 1}));
  gunRenderer->SetCastShadows(true);
  // The mount stands still while the gun on it turns.
  GameObject* mount = world.CreateGameObject("Mount");
  // A root object at the weapon's position, not its child; as a child it would turn with the base.
  mount->transform().SetPosition(config.weaponPosition);
  auto* mountRenderer = mount->AddComponent<engine::MeshRenderer>();
  engine::Mesh mountMesh = engine::Mesh::Named(GunModel::kMount);
  mountMesh.size = {0.6f, config.modelHeight, 0.6f};
  mountRenderer->SetMesh(mountMesh);
  mountRenderer->SetSharedMaterial(engine::Material::Create("Mount", {0.26f, 0.28f, 0.3f, 1}));
  mountRenderer->SetCastShadows(true);
  GameObject* muzzle = world.CreateGameObject("Muzzle", &model->transform());
  // Measured from the gun's pivot in the model's space. As a child of the model, the muzzle
  // follows both the turn and the kick.
  muzzle->transform().SetLocalPosition(config.muzzle);
  weaponObject->AddComponent<Project_::ScriptableObjects_::TransformRefSetter>()->SetTransformRef(assets.player);
  auto* weapon = weaponObject->AddComponent<Weapon>();
  weapon->bulletPoolRef = assets.bulletPool;
  weapon->muzzleFlashPoolRef = assets.muzzleFlashPool;
  weapon->bulletSpawnPoint = &muzzle->transform();
  weapon->bulletSize = config.bulletSize;
  weapon->fireRate = config.fireRate;
  weapon->sensitivity = config.sensitivity;
  weapon->reticle = reticle;
  weapon->layerMask = engine::LayerMask::Everything();
  // Each factor clears one layer's bit: layer 8 removes 0x100 and leaves the rest. What remains is
  // everything but bullets, the weapon itself and debris. Layer numbers must lie between 0 and 31
  // for the shift.
  weapon->layerMask.value &= ~(1u << config.Layer("Bullet")) & ~(1u << config.Layer("Weapon")) &
                             ~(1u << config.Layer("Debris"));
  weapon->model = &model->transform();
  weapon->health = config.weaponHealth;
  weapon->hitImageRef = assets.hitImage;

  // Hands over finished objects, so it stays below the weapon's set-up; hitMarker is moved from
  // and must not be used afterwards.
  world.service<PlayView>().Attach(&lookAt->transform(), aim, weapon, std::move(hitMarker));

  world.CreateGameObject("Money Manager")->AddComponent<MoneyManager>()->moneyData = assets.money;

  GameObject* levelObject = world.CreateGameObject("Level Manager");
  auto* levelManager = levelObject->AddComponent<LevelManager>();
  // Filled in last, when the pools, the weapon and the money manager that a level may need are
  // already in the world.
  levelManager->levels = prefabs::Levels(config, assets);
  return {weapon, levelManager, ui, gameplay};
}
