/*
 * Builds the templates the arena spawns from: bullets, bills, particle bursts, zombies and whole
 * levels. Each public function hands MakePrefab a builder that fills a bare root object with
 * components and children, or, for levels, returns a list of such templates. Most values come from
 * the config, while pools and shared scene objects come from the assets. Several builders hold
 * config or assets by reference, so both must outlive the templates. Levels rests on Zombie: it
 * makes one zombie template per kind for every level, and the level's builder instantiates them
 * wave by wave.
 */
#include "app/scenes/Prefabs.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "app/scenes/ZombieLook.h"
#include "app/scenes/ZombieModel.h"
#include "combat/levels/Level.h"
#include "combat/levels/Wave.h"
#include "combat/money/Bill.h"
#include "combat/weapon/Bullet.h"
#include "combat/zombies/BodyPart.h"
#include "combat/zombies/EnemiAE.h"
#include "combat/zombies/Enemy.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/WorldText.h"

namespace prefabs {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Cool light round the figures' edges: they stand off the ground and the haze.
constexpr Color kRim{0.32f, 0.36f, 0.44f, 1};

// Gives the object a renderer with a plain primitive and a material of its own. Since every call
// creates a new material, a caller may recolour the result without touching other objects. The
// renderer is returned so that callers can swap in a mesh of the right size.
engine::MeshRenderer* AddMesh(GameObject& object, engine::MeshKind kind, Color color) {
  auto* renderer = object.AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(engine::Mesh::Primitive(kind));
  renderer->SetSharedMaterial(engine::Material::Create(object.name(), color));
  return renderer;
}

// One row of the body table. Zombie creates parts in table order and looks the parent up by name
// among those already made, so a parent's row must come before its children's.
struct PartSpec {
  const char* name;
  const char* parent;  // a part this one hangs on in the transform tree, or "" for the body
  BodyPartType type;
  Vector3 position;  // local, in the parent's space
  // Used for both the collider and the drawn mesh, which keeps what is seen and what is hit the
  // same.
  Vector3 size;
};

// Foot leaves the switch and shares the final return, so a value outside the enum also gets a
// model instead of running off the end.
const char* ModelOf(BodyPartType type) {
  switch (type) {
    case BodyPartType::Head: return ZombieModel::kHead;
    case BodyPartType::Chest: return ZombieModel::kChest;
    case BodyPartType::Arm: return ZombieModel::kArm;
    case BodyPartType::UpperLeg: return ZombieModel::kUpperLeg;
    case BodyPartType::Foot: break;
  }
  return ZombieModel::kFoot;
}

// Where a lost part leaves its stump: on the part (or, with none, the body)
// that held it, pointing the way the lost part went.
struct StumpSpec {
  // Must match a name in kParts exactly: Zombie finds it with at(), which throws on an unknown
  // name.
  const char* lost;
  // Also a kParts name, or "" for the body itself.
  const char* holder;
  Vector3 position;  // in the holder's space
  float pitch;       // degrees about x: 0 points up, 180 down
  float size;
};
// Positions follow from the boxes in kParts and must move with them. An upper leg is centred at
// 0.72 and 0.5 high, so its top is at 0.97, and the stump it leaves on the body sits at 0.96. A
// foot's stump sits at -0.25 in the upper leg's space, half that leg's height below its centre.
const StumpSpec kStumps[] = {
    {"Head", "Chest", {0, 0.36f, 0.01f}, 0, 0.17f},
    {"Arm L", "Chest", {-0.3f, 0.18f, 0}, 90, 0.15f},
    {"Arm R", "Chest", {0.3f, 0.18f, 0}, 90, 0.15f},
    {"Chest", "", {0, 0.98f, 0}, 0, 0.3f},
    {"UpperLeg L", "", {-0.16f, 0.96f, 0}, 180, 0.18f},
    {"UpperLeg R", "", {0.16f, 0.96f, 0}, 180, 0.18f},
    {"Foot L", "UpperLeg L", {0, -0.25f, 0}, 180, 0.15f},
    {"Foot R", "UpperLeg R", {0, -0.25f, 0}, 180, 0.15f},
};

// Two feet, two upper legs each carrying its foot, two arms, a chest carrying both arms and the head.
const PartSpec kParts[] = {
    {"UpperLeg L", "", BodyPartType::UpperLeg, {-0.16f, 0.72f, 0}, {0.22f, 0.5f, 0.24f}},
    {"Foot L", "UpperLeg L", BodyPartType::Foot, {0, -0.48f, 0.04f}, {0.2f, 0.44f, 0.3f}},
    {"UpperLeg R", "", BodyPartType::UpperLeg, {0.16f, 0.72f, 0}, {0.22f, 0.5f, 0.24f}},
    {"Foot R", "UpperLeg R", BodyPartType::Foot, {0, -0.48f, 0.04f}, {0.2f, 0.44f, 0.3f}},
    {"Chest", "", BodyPartType::Chest, {0, 1.3f, 0}, {0.62f, 0.66f, 0.34f}},
    {"Head", "Chest", BodyPartType::Head, {0, 0.56f, 0.02f}, {0.36f, 0.38f, 0.36f}},
    {"Arm L", "Chest", BodyPartType::Arm, {-0.42f, 0.0f, 0.12f}, {0.17f, 0.6f, 0.17f}},
    {"Arm R", "Chest", BodyPartType::Arm, {0.42f, 0.0f, 0.12f}, {0.17f, 0.6f, 0.17f}},
};

}  // namespace

// The pool reference is copied into the builder, so of the two arguments only config has to stay
// alive.
engine::PrefabRef Bullet(const GameConfig& config, const GameAssets& assets) {
  auto hitFx = assets.hitFxPool;
  return engine::MakePrefab("Bullet", [&config, hitFx](GameObject& root) {
    root.SetLayer(config.Layer("Bullet"));
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(0.05f);
    // A small, fast body can cross a thin collider between two physics steps; continuous detection
    // sweeps its path instead of testing only where it lands.
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    root.AddComponent<engine::SphereCollider>()->SetRadius(config.bulletRadius);
    // The mesh is sized by diameter and the collider by radius, hence the factor of two: a
    // bulletRadius of 0.1 draws a ball 0.2 across.
    AddMesh(root, engine::MeshKind::Sphere, {1.f, 0.86f, 0.35f, 1.f})
        ->SetMesh(engine::Mesh::Primitive(engine::MeshKind::Sphere, engine::Vector3::one() * (2.f * config.bulletRadius)));
    auto* trail = root.AddComponent<engine::TrailRenderer>();
    trail->SetTime(config.trailTime);
    trail->SetStartWidth(0.08f);
    trail->SetEndWidth(0.f);
    // The leading :: is needed, because inside this namespace plain Bullet means the function
    // being defined.
    auto* bullet = root.AddComponent<::Bullet>();
    bullet->bulletHitFxPoolRef = hitFx;
    bullet->speed = config.bulletSpeed;
  });
}

engine::PrefabRef Bill(const GameConfig& config) {
  return engine::MakePrefab("Bill", [&config](GameObject& root) {
    root.SetLayer(config.Layer("Debris"));
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(0.05f);
    body->SetDrag(0.6f);
    // The same three numbers size the mesh below; change both together or the note will float
    // above the ground or sink into it.
    root.AddComponent<engine::BoxCollider>()->SetSize({0.34f, 0.03f, 0.17f});
    AddMesh(root, engine::MeshKind::Box, {0.3f, 0.75f, 0.35f, 1.f})
        ->SetMesh(engine::Mesh::Primitive(engine::MeshKind::Box, {0.34f, 0.03f, 0.17f}));
    root.AddComponent<Project_::Scripts_::Bill>()->force = config.billForce;
  });
}

namespace {

// Sets up a one-shot burst: nothing is emitted over time, and all count particles leave at time 0
// from within a sphere of the given radius. The duration equals the particles' lifetime, so the
// system ends as they die. No stop action is set here; callers choose one through the returned
// pointer.
engine::ParticleSystem* Burst(GameObject& object, int count, float lifetime, float speed, float size, Color color,
                              float gravity, float radius) {
  auto* fx = object.AddComponent<engine::ParticleSystem>();
  fx->main.duration = lifetime;
  fx->main.loop = false;
  fx->main.startLifetime = lifetime;
  fx->main.startSpeed = speed;
  fx->main.startSize = size;
  fx->main.startColor = color;
  fx->main.gravityModifier = gravity;
  fx->emission.rateOverTime = 0;
  fx->emission.bursts = {{0.f, count}};
  fx->shape.shapeType = engine::ParticleSystem::ShapeType::Sphere;
  fx->shape.radius = radius;
  return fx;
}

}  // namespace

engine::PrefabRef Effect(const char* name, int count, float lifetime, float speed, float size, Color color,
                         float gravity) {
  // Everything is captured by value, since the parameters are gone by the time the builder may run
  // again.
  return engine::MakePrefab(name, [=](GameObject& root) {
    auto* fx = Burst(root, count, lifetime, speed, size, color, gravity, 0.1f);
    // The object is switched off when the burst ends, not destroyed, so it can be played again.
    fx->main.stopAction = engine::ParticleSystem::StopAction::Disable;
    fx->main.maxParticles = count;  // all it ever holds, kept from its first play on
  });
}


engine::PrefabRef Explosion() {
  return engine::MakePrefab("Explosion", [](GameObject& root) {
    // The root's stop waits for its children: the object goes when the last chunk has fallen.
    Burst(root, 8, 0.28f, 2.6f, 1.3f, {1.f, 0.72f, 0.25f, 1}, 0, 0.25f)->main.stopAction =
        engine::ParticleSystem::StopAction::Disable;
    engine::World& world = root.world();
    // Blood and chunks get no stop action of their own; the root's covers all three systems. The
    // chunks live 0.9 seconds against the flash's 0.28, so they decide how long the object stays
    // active.
    Burst(*world.CreateGameObject("Blood", &root.transform()), 26, 0.55f, 2.8f, 0.6f, {0.62f, 0.04f, 0.04f, 1}, 0.4f,
          0.25f);
    Burst(*world.CreateGameObject("Chunks", &root.transform()), 16, 0.9f, 4.2f, 0.15f, {0.36f, 0.08f, 0.06f, 1}, 1.2f,
          0.15f);
  });
}

engine::PrefabRef MuzzleFlash() {
  return engine::MakePrefab("Muzzle Flash", [](GameObject& root) {
    Burst(root, 5, 0.07f, 2.5f, 0.24f, {1.f, 0.86f, 0.45f, 1}, 0, 0.05f)->main.stopAction =
        engine::ParticleSystem::StopAction::Disable;
    // The light has no timer. It is a child of the root, so it goes dark when the root's burst,
    // 0.07 seconds long, ends and disables the object.
    GameObject* glow = root.world().CreateGameObject("Flash Light", &root.transform());
    glow->transform().SetLocalPosition({0, 0.3f, 0.4f});
    auto* light = glow->AddComponent<engine::Light>();
    light->SetType(engine::LightType::Point);
    light->SetColor({1.f, 0.7f, 0.35f, 1});
    light->SetIntensity(1.6f);
    light->SetRange(7.f);
  });
}

// Works on a scaled copy of the kind, then builds the figure in three steps: the root with agent
// and Enemy, the parts from kParts, and the stumps from kStumps. Part health is multiplied,
// rounded and kept at 1 or more: 3 points at 1.5 give 4.5, so 5, while 1 point at 0.3 would round
// to 0 and is raised to 1. A factor of exactly 1 leaves the configured values as they are.
engine::PrefabRef Zombie(const GameConfig& config, const GameAssets& assets, const std::string& type,
                         float partHealth, float speed) {
  // A copy, so that one level's scaling does not leak into the config or into the next level. An
  // unknown type throws here, when the template is made.
  GameConfig::ZombieType kind = config.zombieTypes.at(type);
  // All three gaits take the same factor, so their proportions to each other stay as configured.
  kind.baseSpeed *= speed;
  kind.limpingSpeed *= speed;
  kind.crawlingSpeed *= speed;
  // Whole points: a part's text counts down the bullets it still takes.
  if (partHealth != 1.f)
    for (float& health : kind.health) health = std::max(1.f, std::round(health * partHealth));
  // A kind with its own animator controller uses that one; the others fall back to the common one.
  auto graph = assets.zombieControllers.count(type) ? assets.zombieControllers.at(type) : assets.zombieController;
  // The scaled kind and the chosen controller are copied in, as they are locals. Config and assets
  // are only referenced and must still exist whenever the builder runs.
  return engine::MakePrefab("Zombie", [&config, &assets, kind, graph](GameObject& root) {
    auto* agent = root.AddComponent<engine::NavMeshAgent>();
    agent->SetSpeed(kind.baseSpeed);
    agent->SetStoppingDistance(kind.stoppingDistance);
    // The look's scale is applied to the Body child, not to the root, so the agent's radius has to
    // be multiplied by hand.
    agent->SetRadius(kind.radius * kind.look.scale);
    // A horde needs no careful steering, and a thousand careful ones cost a frame.
    agent->SetObstacleAvoidanceType(engine::ObstacleAvoidanceType::LowQualityObstacleAvoidance);
    auto* enemy = root.AddComponent<Enemy>();
    enemy->moneyPoolRef = assets.moneyPool;
    enemy->playerTransformRef = assets.player;
    enemy->baseSpeed = kind.baseSpeed;
    enemy->limpingSpeed = kind.limpingSpeed;
    enemy->crawlingSpeed = kind.crawlingSpeed;

    engine::World& world = root.world();
    // Everything visible hangs under this child, so a kind can be made larger or smaller without
    // scaling the root that the agent moves.
    GameObject* model = world.CreateGameObject("Body", &root.transform());
    model->transform().SetLocalScale(engine::Vector3::one() * kind.look.scale);
    model->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(graph);
    model->AddComponent<EnemiAE>();

    // Lets later rows, the attachment lists and the stumps find a part by its name; it lives only
    // while the figure is being built.
    std::map<std::string, BodyPart*> parts;
    for (const PartSpec& p : kParts) {
      // An empty parent name hangs the part on the body. Otherwise at() throws if the parent has
      // not been built yet, which shows up a wrong table order at once.
      engine::Transform* parent = *p.parent ? &parts.at(p.parent)->transform() : &model->transform();
      GameObject* object = world.CreateGameObject(p.name, parent);
      object->SetLayer(config.Layer("BodyPart"));
      object->transform().SetLocalPosition(p.position);
      object->AddComponent<engine::BoxCollider>()->SetSize(p.size);
      auto* body = object->AddComponent<engine::Rigidbody>();
      body->SetMass(2.f);
      body->SetIsKinematic(true);  // as the part keeps it until it comes off: it joins the world without a search
      // Its model, sized as its box; skin in its health's colour, cloth in the kind's.
      auto* renderer = AddMesh(*object, engine::MeshKind::Box, kind.fullLifeColor);
      engine::Mesh mesh = engine::Mesh::Named(ModelOf(p.type));
      mesh.size = p.size;
      renderer->SetMesh(mesh);
      // The body and the feet throw the figure's shadow; more blobs would only darken it.
      renderer->SetCastShadows(p.type == BodyPartType::Chest || p.type == BodyPartType::Foot);
      // This material was made by AddMesh for this part alone, so the colours set here do not
      // spread to other parts or zombies.
      auto& material = *renderer->sharedMaterial();
      material.SetColor(engine::Material::kDetailColor, kind.look.clothes);
      material.SetColor(engine::Material::kRimColor, kRim);
      GameObject* label = world.CreateGameObject("Health", &object->transform());
      label->AddComponent<engine::WorldText>()->SetFontSize(0.22f);
      auto* part = object->AddComponent<BodyPart>();
      part->bodyPartType = p.type;
      // The enum's number is the index into the health list, so the order of BodyPartType and the
      // order of the configured values must agree.
      part->maxHealth = kind.health[static_cast<std::size_t>(p.type)];
      part->bodyPartExplosionFXRef = assets.explosionPool;
      part->fullLifeColor = kind.fullLifeColor;
      part->zeroLifeColor = kind.zeroLifeColor;
      parts[p.name] = part;
    }
    // These lists repeat the parent links of kParts, so a change to one needs the same change in
    // the other. A misspelt name would not throw here: operator[] would add an empty entry and put
    // a null in the list.
    parts["UpperLeg L"]->_attachedBodyParts = {parts["Foot L"]};
    parts["UpperLeg R"]->_attachedBodyParts = {parts["Foot R"]};
    parts["Chest"]->_attachedBodyParts = {parts["Arm L"], parts["Arm R"], parts["Head"]};

    auto* look = root.AddComponent<ZombieLook>();
    look->enemy = enemy;
    look->body = &model->transform();
    // One material serves all the stumps of a zombie, unlike the parts, because they share the
    // skin colour.
    auto stumpMaterial = engine::Material::Create("Stump", kind.look.skin);
    for (const StumpSpec& s : kStumps) {
      // Null stands for the body, both when choosing the transform parent below and in the entry
      // handed to ZombieLook.
      BodyPart* holder = *s.holder ? parts.at(s.holder) : nullptr;
      GameObject* stump = world.CreateGameObject(std::string("Stump ") + s.lost,
                                                 holder ? &holder->transform() : &model->transform());
      stump->transform().SetLocalPosition(s.position);
      stump->transform().SetLocalRotation(engine::Quaternion::Euler(s.pitch, 0, 0));
      stump->transform().SetLocalScale(Vector3::one() * s.size);
      auto* renderer = stump->AddComponent<engine::MeshRenderer>();
      renderer->SetMesh(engine::Mesh::Named(ZombieModel::kStump));
      renderer->SetSharedMaterial(stumpMaterial);
      look->stumps.push_back({parts.at(s.lost), holder, stump});
    }
  });
}

// Each level gets its own set of zombie templates, because its partHealth and speed are built into
// them.
std::vector<engine::PrefabRef> Levels(const GameConfig& config, const GameAssets& assets) {
  std::vector<engine::PrefabRef> levels;
  for (const GameConfig::Level& level : config.levels) {
    std::map<std::string, engine::PrefabRef> zombies;
    for (const auto& [name, zombieKind] : config.zombieTypes)
      zombies[name] = Zombie(config, assets, name, level.partHealth, level.speed);
    // The builder copies the map of templates but refers to the level inside config.levels, so
    // that vector must not be changed or destroyed while the templates are in use.
    levels.push_back(engine::MakePrefab(level.name, [&level, zombies, &assets](GameObject& root) {
      engine::World& world = root.world();
      root.AddComponent<ZIDIV::Level>();
      int waveNumber = 0;
      for (const GameConfig::Wave& w : level.waves) {
        ++waveNumber;
        GameObject* waveObject = world.CreateGameObject("Wave " + std::to_string(waveNumber), &root.transform());
        GameObject* focus = world.CreateGameObject("Focus", &waveObject->transform());
        focus->transform().SetPosition(w.focus);
        GameObject* barycenter = world.CreateGameObject("Barycenter", &waveObject->transform());
        // Starts on the focus point, as a separate object, so the two can move apart.
        barycenter->transform().SetPosition(w.focus);
        int zombieNumber = 0;
        for (const GameConfig::ZombieSpawn& z : w.zombies) {
          // Zombies start on the ground at y 0, turned half round to face along negative z. A
          // spawn whose type is not in config.zombieTypes throws when the level is built.
          GameObject* zombie = engine::Instantiate(world, *zombies.at(z.type), {z.x, 0.f, z.z},
                                                   engine::Quaternion::Euler(0, 180, 0), &waveObject->transform());
          // Waves count from 1 and zombies start again from 1 in each wave, so the third zombie of
          // the second wave is "w2z3".
          zombie->SetName("w" + std::to_string(waveNumber) + "z" + std::to_string(++zombieNumber));
        }
        auto* wave = waveObject->AddComponent<Project_::Scripts_::Wave>();
        wave->camFocusPoint = &focus->transform();
        wave->waveBarycenter = &barycenter->transform();
        wave->inGameCamRef = assets.inGameCam;
      }
    }));
  }
  return levels;
}

}  // namespace prefabs
