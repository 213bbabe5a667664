#include "app/scenes/GameScene.h"

#include "app/scenes/Prefabs.h"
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
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using engine::GameObject;
using engine::Vector3;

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

GameObject* StaticBox(engine::World& world, const GameConfig::Box& box, int layer, engine::Color color, bool walkable) {
  GameObject* object = world.CreateGameObject(box.name.empty() ? "Box" : box.name);
  object->SetLayer(layer);
  object->transform().SetPosition(box.center);
  object->AddComponent<engine::BoxCollider>()->SetSize(box.size);
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(engine::Mesh::Primitive(engine::MeshKind::Box, box.size));
  renderer->SetSharedMaterial(engine::Material::Create(object->name(), color));
  auto* source = object->AddComponent<engine::NavMeshSource>();
  source->SetSize(box.size);
  source->SetKind(walkable ? engine::NavMeshSource::Kind::Walkable : engine::NavMeshSource::Kind::Obstacle);
  return object;
}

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

GameSceneHandles BuildGameScene(engine::World& world, const GameConfig& config, GameAssets& assets) {
  SetUpLayers(world, config);
  world.screen().SetSize(config.screenWidth, config.screenHeight);

  // The layout of the level the level manager is about to load: it reads the same stored number.
  const GameConfig::Arena& arena = config.ArenaFor(world.prefs().GetInt("CurrentLevelID", 0));
  StaticBox(world, arena.ground, config.Layer("Ground"), {0.36f, 0.34f, 0.3f, 1}, true);
  for (const auto& box : arena.obstacles) StaticBox(world, box, config.Layer("Obstacle"), {0.55f, 0.42f, 0.28f, 1}, false);
  for (const auto& box : arena.walls) StaticBox(world, box, config.Layer("Obstacle"), {0.25f, 0.25f, 0.3f, 1}, false);
  engine::NavMeshBuildSettings navigation;
  navigation.agentRadius = config.navAgentRadius;
  navigation.maxAgents = config.navMaxAgents;
  world.service<engine::NavMeshSystem>().Build(navigation);

  GameObject* sun = world.CreateGameObject("Sun");
  sun->transform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<engine::Light>();

  using PoolSetter = LeanGameobjectPoolRefSetter;
  Pool<PoolSetter>(world, "Bullet Pool", prefabs::Bullet(config, assets), config.bulletPool, assets.bulletPool);
  Pool<PoolSetter>(world, "Muzzle Flash Pool", prefabs::Effect("Muzzle Flash", 6, 0.08f, 2.5f, 0.12f, {1, 0.85f, 0.4f, 1}, 0),
                   config.muzzleFlashPool, assets.muzzleFlashPool);
  Pool<PoolSetter>(world, "Hit Fx Pool", prefabs::Effect("Hit Fx", 8, 0.25f, 2.f, 0.06f, {1, 0.95f, 0.7f, 1}, 0.5f),
                   config.hitFxPool, assets.hitFxPool);
  Pool<PoolSetter>(world, "Explosion Pool", prefabs::Effect("Explosion", 24, 0.6f, 3.5f, 0.12f, {0.7f, 0.1f, 0.08f, 1}, 1.f),
                   config.explosionPool, assets.explosionPool);
  Pool<PoolSetter>(world, "Money Pool", prefabs::Bill(config), config.billPool, assets.moneyPool);

  // The user interface: the full-screen hit flash, and the gameplay layer with the reticle.
  GameObject* ui = world.CreateGameObject("UI");
  ui->AddComponent<engine::Canvas>();
  GameObject* gameplay = world.CreateGameObject("GameplayLayer", &ui->transform());
  auto& gameplayRect = engine::RectTransform::Of(*gameplay);
  gameplayRect.SetAnchors({0, 0}, {1, 1});
  gameplayRect.SetSizeDelta({0, 0});
  // The flash hangs on the canvas itself: its reference is filled at creation, whatever layer is shown.
  GameObject* flash = world.CreateGameObject("Hit Flash", &ui->transform());
  auto& flashRect = engine::RectTransform::Of(*flash);
  flashRect.SetAnchors({0, 0}, {1, 1});
  flashRect.SetSizeDelta({0, 0});
  auto* flashImage = flash->AddComponent<engine::Image>();
  flashImage->SetColor({0.85f, 0.05f, 0.05f, 0.f});
  flashImage->SetRaycastTarget(false);
  flash->AddComponent<DefaultNamespace::ImageRefSetter>()->SetImageRef(assets.hitImage);
  GameObject* reticleObject = world.CreateGameObject("Reticle", &gameplay->transform());
  engine::RectTransform::Of(*reticleObject).SetSizeDelta({56, 56});
  auto* reticle = reticleObject->AddComponent<engine::Image>();
  reticle->SetSprite("reticle");
  reticle->SetRaycastTarget(false);

  // The camera rig: the in-game virtual camera behind the gun aims at the look-at point.
  GameObject* lookAt = world.CreateGameObject("Look At Point");
  lookAt->transform().SetPosition(config.cameraLookAt);
  GameObject* cameraObject = world.CreateGameObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform().SetPosition(config.cameraPosition);
  cameraObject->transform().LookAt(config.cameraLookAt);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetFieldOfView(config.fieldOfView);
  cameraObject->AddComponent<engine::CameraBrain>()->applyFieldOfView = [camera](float fov) { camera->SetFieldOfView(fov); };
  GameObject* vcamObject = world.CreateGameObject("In Game Camera");
  vcamObject->transform().SetPosition(config.cameraPosition);
  auto* vcam = vcamObject->AddComponent<engine::VirtualCamera>();
  vcam->lookAt = lookAt;
  vcam->fieldOfView = config.fieldOfView;
  vcamObject->AddComponent<vCamRefSetter>()->SetCamRef(assets.inGameCam);
  world.CreateGameObject("Camera Manager")->AddComponent<Project_::Scripts_::CameraManager>()->lookAtPoint =
      &lookAt->transform();

  // The weapon at the arena's edge: the base turns, the model on it kicks back.
  GameObject* weaponObject = world.CreateGameObject("Weapon");
  weaponObject->SetLayer(config.Layer("Weapon"));
  weaponObject->transform().SetPosition(config.weaponPosition);
  GameObject* model = world.CreateGameObject("Gun", &weaponObject->transform());
  model->transform().SetLocalPosition({0, config.modelHeight, 0});
  auto* gunRenderer = model->AddComponent<engine::MeshRenderer>();
  gunRenderer->SetMesh(engine::Mesh::Primitive(engine::MeshKind::Box, {0.34f, 0.3f, 1.3f}));
  gunRenderer->SetSharedMaterial(engine::Material::Create("Gun", {0.22f, 0.24f, 0.28f, 1}));
  // The mount stands still while the gun on it turns.
  GameObject* mount = world.CreateGameObject("Mount");
  mount->transform().SetPosition(config.weaponPosition + engine::Vector3{0, config.modelHeight * 0.5f - 0.1f, 0});
  auto* mountRenderer = mount->AddComponent<engine::MeshRenderer>();
  mountRenderer->SetMesh(engine::Mesh::Primitive(engine::MeshKind::Cylinder, {0.22f, config.modelHeight, 0.22f}));
  mountRenderer->SetSharedMaterial(engine::Material::Create("Mount", {0.32f, 0.3f, 0.28f, 1}));
  GameObject* muzzle = world.CreateGameObject("Muzzle", &model->transform());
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
  weapon->layerMask.value &= ~(1u << config.Layer("Bullet")) & ~(1u << config.Layer("Weapon")) &
                             ~(1u << config.Layer("Debris"));
  weapon->model = &model->transform();
  weapon->health = config.weaponHealth;
  weapon->hitImageRef = assets.hitImage;

  world.CreateGameObject("Money Manager")->AddComponent<MoneyManager>()->moneyData = assets.money;

  GameObject* levelObject = world.CreateGameObject("Level Manager");
  auto* levelManager = levelObject->AddComponent<LevelManager>();
  levelManager->levels = prefabs::Levels(config, assets);
  return {weapon, levelManager, ui, gameplay};
}
