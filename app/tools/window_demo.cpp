// A stand-in arena in a real window, for trying the window backends by
// hand and for measuring a frame: rows of eight-part "zombies" walking at
// the camera with their health read-outs, bullets with trails, bursts of
// particles, and a HUD with a reticle, a counter, a button and a toggle.
//
//   window_demo [--zombies N] [--screenshot FILE] [--frames N] [--stats] [--fullscreen] [--size WxH]
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/backend/WindowedApp.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/WorldText.h"

namespace {

using namespace engine;


// Walks at the camera and starts over at the back; the parts bob as it goes.
class Walker : public Behaviour {
 public:
  // Units per second along z; the defaults take a zombie from backZ to the turning point at z = 3
  // in about 31 seconds.
  float speed = 1.2f;
  // Angle of the bob in radians. Each zombie is given its own start, so a row does not bounce in
  // step.
  float phase = 0;
  float backZ = 40;
  void Update() override {
    const float dt = world().time().deltaTime();
    phase += dt * 6;
    Vector3 p = transform().position();
    p.z -= speed * dt;
    if (p.z < 3) p.z = backZ;
    // The absolute value turns the sine into hops that never dip below the floor. At 6 radians a
    // second a hop takes about 0.52 seconds and peaks at 0.08.
    p.y = std::fabs(std::sin(phase)) * 0.08f;
    transform().SetPosition(p);
  }
};

// Flies a bullet from the gun to a point ahead and back to the gun again.
class BulletLoop : public Behaviour {
 public:
  Vector3 from, to;
  // Share of the flight done, 0 at the gun and 1 at the target.
  float t = 0;
  float duration = 0.6f;
  void Update() override {
    t += world().time().deltaTime() / duration;
    if (t >= 1) {
      // Keeps what the frame overshot instead of restarting at 0, so bullets started at even
      // distances stay evenly spaced: 1.03 goes on as 0.03.
      t -= 1;
      // Drops the finished flight's trail, so the jump back to the gun is not drawn as a streak
      // across the arena.
      if (auto* trail = GetComponent<TrailRenderer>()) trail->Clear();
    }
    transform().SetPosition(Vector3::Lerp(from, to, t));
  }
};

// Bursts an explosion at a random zombie part now and then, and a muzzle flash while shooting.
class Effects : public Behaviour {
 public:
  // Both particle systems are used unchecked in Update, so they must be set before the first
  // frame. The audio source and the clips may be null, which only leaves out the sound.
  ParticleSystem* explosion = nullptr;
  ParticleSystem* flash = nullptr;
  std::vector<Transform*> targets;
  AudioSource* audio = nullptr;
  std::shared_ptr<AudioClip> shot, explode;
  float untilExplosion = 0.5f;
  float untilShot = 0;
  void Update() override {
    const float dt = world().time().deltaTime();
    untilExplosion -= dt;
    if (untilExplosion <= 0 && !targets.empty()) {
      // Sets the wait anew rather than adding to it, so a long frame is followed by one burst and
      // not by several to catch up.
      untilExplosion = 0.4f;
      // The index is valid only as long as Range leaves out its upper bound; the empty list was
      // ruled out above.
      Transform* target = targets[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(targets.size())))];
      explosion->transform().SetPosition(target->position());
      explosion->Emit(25);
      if (audio && explode) audio->PlayOneShot(explode, 0.5f);
    }
    untilShot -= dt;
    // The wait runs down below zero while the pointer is up, so the first press fires at once.
    // Holding it then gives a shot about every 0.12 seconds, never more than one a frame.
    if (world().input().pointerHeld() && untilShot <= 0) {
      untilShot = 0.12f;
      flash->Emit(6);
      if (audio && shot) audio->PlayOneShot(shot, 0.6f);
    }
  }
};

// Keeps the reticle under the pointer and counts the frames in the HUD.
class Hud : public Behaviour {
 public:
  // Update uses these three pointers unchecked; BuildScene fills them in as its last step, before
  // the app starts running frames.
  RectTransform* reticle = nullptr;
  Text* counter = nullptr;
  Image* bar = nullptr;
  int clicks = 0;
  void Update() override {
    const Vector2 p = world().input().pointerPosition();
    reticle->transform().SetPosition({p.x, p.y, 0});
    // The money is made up from the button's clicks: 3 clicks show $ 150.
    counter->SetText("$ " + std::to_string(120 + clicks * 10) + "   frame " + std::to_string(world().time().frameCount()));
    // Shifts the sine from -1..1 to 0..1, so the bar empties and fills once in about 6.3 seconds.
    bar->SetFillAmount(0.5f + 0.5f * std::sin(static_cast<float>(world().time().time())));
  }
};


MeshRenderer* AddMesh(GameObject& go, MeshKind kind, Color color) {
  auto* r = go.AddComponent<MeshRenderer>();
  r->SetMesh(Mesh::Primitive(kind));
  r->material().SetColor(Material::kBaseColor, color);
  return r;
}

// Builds one box with its health number and adds the box's transform to `parts`, the list
// explosions later pick from. The number is set once and nothing here lowers it.
GameObject* Part(World& world, Transform& parent, const char* name, Vector3 at, Vector3 size, Color color, int health,
                 std::vector<Transform*>& parts) {
  GameObject* go = world.CreateGameObject(name, &parent);
  go->transform().SetLocalPosition(at);
  go->transform().SetLocalScale(size);
  AddMesh(*go, MeshKind::Box, color);
  // The label hangs on the zombie, not on the box, whose uneven scale would stretch the text.
  GameObject* label = world.CreateGameObject("Health", &parent);
  // Half the box's height plus a small gap: a head at 1.8 that is 0.38 high gets its number at
  // 2.11. The -0.2 brings it nearer the camera, which stands at negative z.
  label->transform().SetLocalPosition(at + Vector3{0, size.y * 0.5f + 0.12f, -0.2f});
  auto* text = label->AddComponent<WorldText>();
  text->SetText(std::to_string(health));
  text->SetFontSize(0.22f);
  parts.push_back(&go->transform());
  return go;
}

// Only the root carries a Walker; the parts and their numbers are its children and move with it.
// Every zombie adds eight transforms to `parts`, so 12 zombies give 96 explosion targets.
void Zombie(World& world, Vector3 at, float phase, std::vector<Transform*>& parts) {
  GameObject* root = world.CreateGameObject("Zombie");
  root->transform().SetPosition(at);
  auto* walker = root->AddComponent<Walker>();
  walker->phase = phase;
  Transform& t = root->transform();
  // Uses the fraction of the phase to blend from green to red, so neighbours differ in colour:
  // phase 1.11 is 11 percent of the way to red.
  const Color skin = Color::Lerp(Color{0.35f, 0.75f, 0.3f, 1}, Color{0.9f, 0.2f, 0.15f, 1}, std::fmod(phase, 1.f));
  // Heights are part centres above the root, which walks at floor level: a foot 0.14 high sits at
  // 0.07 to rest on the ground.
  Part(world, t, "FootL", {-0.15f, 0.07f, 0.05f}, {0.22f, 0.14f, 0.34f}, skin, 2, parts);
  Part(world, t, "FootR", {0.15f, 0.07f, 0.05f}, {0.22f, 0.14f, 0.34f}, skin, 2, parts);
  Part(world, t, "LegL", {-0.15f, 0.5f, 0}, {0.2f, 0.7f, 0.2f}, skin, 3, parts);
  Part(world, t, "LegR", {0.15f, 0.5f, 0}, {0.2f, 0.7f, 0.2f}, skin, 3, parts);
  Part(world, t, "Chest", {0, 1.2f, 0}, {0.6f, 0.75f, 0.32f}, Color{0.3f, 0.35f, 0.6f, 1}, 5, parts);
  GameObject* armL = Part(world, t, "ArmL", {-0.4f, 1.3f, -0.25f}, {0.16f, 0.16f, 0.6f}, skin, 2, parts);
  GameObject* armR = Part(world, t, "ArmR", {0.4f, 1.3f, -0.25f}, {0.16f, 0.16f, 0.6f}, skin, 2, parts);
  armL->transform().SetLocalRotation(Quaternion::Euler(-10, 0, 0));
  armR->transform().SetLocalRotation(Quaternion::Euler(-10, 0, 0));
  Part(world, t, "Head", {0, 1.8f, 0}, {0.38f, 0.38f, 0.38f}, skin, 4, parts);
}

// Pins a new object to a single point of its parent. Since both anchors are the same, the size
// delta is the full size, whatever the parent measures, and the position is an offset from that
// point: {0.5, 1} with {0, -40} lies 40 below the middle of the top edge.
RectTransform& Widget(World& world, Transform& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* go = world.CreateGameObject(name, &parent);
  RectTransform& rt = RectTransform::Of(*go);
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return rt;
}

// Stretches the text over its whole parent: the anchors are opposite corners and the size delta of
// zero adds nothing. The parent therefore decides the text's box, and the alignment only where the
// text sits in it.
Text* Label(World& world, Transform& parent, const std::string& text, float size, Color color, TextAlignment align) {
  GameObject* go = world.CreateGameObject("Label", &parent);
  RectTransform& rt = RectTransform::Of(*go);
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({0, 0});
  auto* t = go->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(align);
  return t;
}

void BuildScene(World& world, int zombies) {
  // Lasts to the end of the function, so the whole scene is built inside it, including the Hud
  // whose pointers are filled in last.
  World::ConstructionScope scope(world);
  GameObject* cameraObject = world.CreateGameObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  // Above and behind the gun, looking down the arena in the +z direction, from which the zombies
  // come.
  cameraObject->transform().SetPosition({0, 5, -6});
  cameraObject->transform().LookAt({0, 0.5f, 12});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetBackgroundColor({0.42f, 0.55f, 0.7f, 1});
  camera->SetFieldOfView(60);

  GameObject* sun = world.CreateGameObject("Sun");
  sun->transform().SetRotation(Quaternion::Euler(50, -30, 0));
  sun->AddComponent<Light>()->SetIntensity(0.9f);

  GameObject* floor = world.CreateGameObject("Floor");
  floor->transform().SetPosition({0, 0, 20});
  floor->transform().SetLocalScale({2.4f, 1, 4.4f});
  AddMesh(*floor, MeshKind::Plane, Color{0.45f, 0.42f, 0.36f, 1});
  for (int i = 0; i < 6; ++i) {
    GameObject* crate = world.CreateGameObject("Obstacle");
    // The remainder picks the side and the whole division the pair: i = 3 puts a crate at x = 7, z
    // = 14. The pillars below use the same scheme, further out and 2 further back.
    crate->transform().SetPosition({i % 2 ? 7.f : -7.f, 0.75f, 8.f + 6.f * static_cast<float>(i / 2)});
    crate->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    AddMesh(*crate, MeshKind::Box, Color{0.55f, 0.4f, 0.25f, 1});
    GameObject* pillar = world.CreateGameObject("Pillar");
    pillar->transform().SetPosition({i % 2 ? 10.f : -10.f, 1.5f, 10.f + 6.f * static_cast<float>(i / 2)});
    pillar->transform().SetLocalScale({1, 1.5f, 1});
    AddMesh(*pillar, MeshKind::Cylinder, Color{0.6f, 0.6f, 0.62f, 1});
  }
  // Placed before the bullets and the muzzle flash, which read its position once while being
  // built. Moving the gun later would not move them.
  GameObject* gun = world.CreateGameObject("Gun");
  gun->transform().SetPosition({0.4f, 3.2f, -2.6f});
  gun->transform().SetLocalScale({0.18f, 0.18f, 0.9f});
  auto* gunMesh = gun->AddComponent<MeshRenderer>();
  gunMesh->SetMesh(Mesh::Named("gun"));
  gunMesh->material().SetColor(Material::kBaseColor, Color{0.2f, 0.2f, 0.22f, 1});

  std::vector<Transform*> parts;
  const int perRow = 10;
  for (int i = 0; i < zombies; ++i) {
    // Centres a full row of ten on x = 0, from -6.3 to 6.3. Zombie 12 is column 2 of row 1, at x =
    // -3.5 and z = 9.4. A last row that is not full starts at the left and is not centred.
    const float x = (static_cast<float>(i % perRow) - (perRow - 1) * 0.5f) * 1.4f;
    const float z = 6.f + static_cast<float>(i / perRow) * 3.4f;
    Zombie(world, {x, 0, z}, static_cast<float>(i) * 0.37f, parts);
  }

  for (int i = 0; i < 12; ++i) {
    GameObject* bullet = world.CreateGameObject("Bullet");
    bullet->transform().SetLocalScale({0.08f, 0.08f, 0.08f});
    AddMesh(*bullet, MeshKind::Sphere, Color{1, 0.9f, 0.4f, 1});
    auto* trail = bullet->AddComponent<TrailRenderer>();
    // A quarter of the 0.6 second flight, so the trail covers only the stretch just flown.
    trail->SetTime(0.15f);
    trail->SetStartWidth(0.08f);
    trail->SetEndWidth(0);
    trail->SetSharedMaterial(Material::Create("Trail", Color{1, 0.85f, 0.4f, 0.9f}));
    auto* loop = bullet->AddComponent<BulletLoop>();
    loop->from = gun->transform().position() + Vector3{0, 0, 0.6f};
    // Each bullet keeps one fixed target; the sine scatters them between x = -6 and 6, at depths
    // from 14 to 25.
    loop->to = {std::sin(static_cast<float>(i) * 1.7f) * 6.f, 1.2f, 14.f + static_cast<float>(i)};
    // Spreads the twelve over one flight, so a bullet leaves the gun every 0.05 seconds.
    loop->t = static_cast<float>(i) / 12.f;
  }

  GameObject* effects = world.CreateGameObject("Effects");
  GameObject* explosionObject = world.CreateGameObject("Explosion");
  auto* explosion = explosionObject->AddComponent<ParticleSystem>();
  explosion->main.loop = false;
  explosion->main.playOnAwake = false;
  explosion->main.startLifetime = 0.7f;
  explosion->main.startSpeed = 4;
  explosion->main.startSize = 0.35f;
  explosion->main.startColor = {1, 0.5f, 0.15f, 1};
  explosion->main.gravityModifier = 0.6f;
  // With no rate, no loop and no start on awake, particles come only from the Emit calls in
  // Effects. They live 0.7 seconds and bursts come every 0.4, so two bursts can be alive together.
  explosion->emission.rateOverTime = 0;
  explosion->shape.shapeType = ParticleSystem::ShapeType::Sphere;
  explosion->shape.radius = 0.2f;
  GameObject* flashObject = world.CreateGameObject("MuzzleFlash");
  flashObject->transform().SetPosition(gun->transform().position() + Vector3{0, 0, 0.7f});
  auto* flash = flashObject->AddComponent<ParticleSystem>();
  flash->main.loop = false;
  flash->main.playOnAwake = false;
  // As long as the wait between shots, so a puff is gone by about the time the next one appears.
  flash->main.startLifetime = 0.12f;
  flash->main.startSpeed = 3;
  flash->main.startSize = 0.3f;
  flash->main.startColor = {1, 0.95f, 0.6f, 1};
  flash->emission.rateOverTime = 0;
  flash->shape.angle = 15;
  flash->shape.radius = 0.05f;
  GameObject* smokeObject = world.CreateGameObject("Smoke");
  // The middle of the top face of the first crate on the left, which stands at z = 8 and is 1.5
  // high.
  smokeObject->transform().SetPosition({-7, 1.5f, 8});
  smokeObject->transform().SetRotation(Quaternion::Euler(-90, 0, 0));
  auto* smoke = smokeObject->AddComponent<ParticleSystem>();
  smoke->main.startLifetime = 2.5f;
  smoke->main.startSpeed = 0.8f;
  smoke->main.startSize = 0.8f;
  smoke->main.startColor = {0.3f, 0.3f, 0.32f, 0.6f};
  // Unlike the two systems above this one emits by itself: 30 a second living 2.5 seconds come to
  // about 75 particles once it is running steadily.
  smoke->emission.rateOverTime = 30;

  AudioSystem& audio = world.service<AudioSystem>();
  auto* fx = effects->AddComponent<Effects>();
  fx->explosion = explosion;
  fx->flash = flash;
  // Copies the list, so it must come after the zombies are built; a zombie added later would not
  // be hit. The pointers stay good only while the parts exist.
  fx->targets = parts;
  // The button and the toggle play their clicks through this source too. The music has its own, so
  // its loop and volume do not touch the effects.
  fx->audio = effects->AddComponent<AudioSource>();
  fx->shot = audio.LoadClip("sounds/shot.wav");
  fx->explode = audio.LoadClip("sounds/explosion.wav");
  auto* music = world.CreateGameObject("Music")->AddComponent<AudioSource>();
  music->SetClip(audio.LoadClip("sounds/music.wav"));
  music->SetLoop(true);
  music->SetVolume(0.4f);

  GameObject* canvasObject = world.CreateGameObject("HUD");
  canvasObject->AddComponent<Canvas>();
  Transform& canvas = canvasObject->transform();
  RectTransform& reticle = Widget(world, canvas, "Reticle", {0, 0}, {270, 480}, {72, 72});
  auto* reticleImage = reticle.gameObject().AddComponent<Image>();
  reticleImage->SetSprite("reticle");
  reticleImage->SetColor({1, 1, 1, 0.9f});
  // The reticle sits under the pointer all the time; as a raycast target it could take the presses
  // meant for the button and the toggle.
  reticleImage->SetRaycastTarget(false);

  RectTransform& top = Widget(world, canvas, "TopBar", {0.5f, 1}, {0, -40}, {520, 64});
  top.gameObject().AddComponent<Image>()->SetColor({0, 0, 0, 0.35f});
  auto* coin = Widget(world, top.transform(), "Coin", {0, 0.5f}, {36, 0}, {44, 44}).gameObject().AddComponent<Image>();
  coin->SetSprite("coin");
  coin->SetColor({1, 0.78f, 0.2f, 1});
  // The text goes in a box of its own to the right of the coin. "$ 120" stands only until the
  // first Hud update writes over it.
  Text* counter = Label(world, Widget(world, top.transform(), "Money", {0.5f, 0.5f}, {30, 0}, {420, 60}).transform(),
                        "$ 120", 30, Color::white(), TextAlignment::MiddleLeft);

  RectTransform& barBack = Widget(world, canvas, "HealthBack", {0.5f, 1}, {0, -96}, {400, 22});
  barBack.gameObject().AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.1f, 0.6f});
  // 4 smaller than its backing each way, which leaves a rim of 2 all round.
  auto* bar = Widget(world, barBack.transform(), "Health", {0.5f, 0.5f}, {0, 0}, {396, 18}).gameObject().AddComponent<Image>();
  bar->SetSprite("bar");
  // Hud changes only the fill amount, which needs a filled image to show.
  bar->SetType(ImageType::Filled);
  bar->SetColor({0.3f, 0.85f, 0.35f, 1});

  // Shares its size and height with the toggle at +110: centres 220 apart and 190 wide leave a gap
  // of 30.
  RectTransform& buttonRt = Widget(world, canvas, "PlayButton", {0.5f, 0}, {-110, 90}, {190, 76});
  auto* buttonImage = buttonRt.gameObject().AddComponent<Image>();
  buttonImage->SetColor({0.95f, 0.55f, 0.15f, 1});
  auto* button = buttonRt.gameObject().AddComponent<Button>();
  button->SetTargetGraphic(buttonImage);
  Label(world, buttonRt.transform(), "PLAY", 34, Color::white(), TextAlignment::MiddleCenter);
  auto buttonClip = audio.LoadClip("sounds/button.wav");
  auto* hud = canvasObject->AddComponent<Hud>();
  // Captures copies of the pointers and the clip, because the locals here are gone by the time a
  // click comes. The clip may be null, and the click then still counts without a sound.
  button->onClick().AddListener([hud, buttonClip, source = fx->audio] {
    ++hud->clicks;
    if (buttonClip) source->PlayOneShot(buttonClip);
  });

  RectTransform& toggleRt = Widget(world, canvas, "SoundToggle", {0.5f, 0}, {110, 90}, {190, 76});
  auto* toggleBack = toggleRt.gameObject().AddComponent<Image>();
  toggleBack->SetColor({0.25f, 0.6f, 0.9f, 1});
  auto* toggle = toggleRt.gameObject().AddComponent<Toggle>();
  toggle->SetTargetGraphic(toggleBack);
  // The two dots lie on the same spot, so the toggle has to show one at a time; they are handed to
  // it as its on and off graphics below.
  auto* on = Widget(world, toggleRt.transform(), "On", {0.14f, 0.5f}, {0, 0}, {32, 32}).gameObject().AddComponent<Image>();
  on->SetSprite("circle");
  on->SetColor({0.4f, 1, 0.4f, 1});
  auto* off = Widget(world, toggleRt.transform(), "Off", {0.14f, 0.5f}, {0, 0}, {32, 32}).gameObject().AddComponent<Image>();
  off->SetSprite("circle");
  off->SetColor({0.5f, 0.2f, 0.2f, 1});
  toggle->SetGraphic(on);
  toggle->SetOffGraphic(off);
  // The leading spaces push the word clear of the dot at the left; the listener's texts keep the
  // same spaces so the word does not jump.
  Text* toggleLabel = Label(world, toggleRt.transform(), "   SOUND", 26, Color::white(), TextAlignment::MiddleCenter);
  auto toggleClip = audio.LoadClip("sounds/toggle.wav");
  // `audio` is itself a reference to the world's service, so capturing it by reference stays valid
  // after this function returns.
  toggle->onValueChanged().AddListener([&audio, toggleClip, toggleLabel, source = fx->audio](bool isOn) {
    // Set before the click is played, so switching the sound on unmutes in time for its own click.
    audio.SetListenerMuted(!isOn);
    toggleLabel->SetText(isOn ? "   SOUND" : "   MUTED");
    if (toggleClip) source->PlayOneShot(toggleClip);
  });

  hud->reticle = &reticle;
  hud->counter = counter;
  hud->bar = bar;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  engine::WindowedOptions options;
  std::vector<std::string> rest;
  std::string error;
  // Takes out the window's own options and leaves the others in `rest`, where only --zombies is
  // known. Bad arguments end with code 2, a window that won't open with 1.
  if (!engine::WindowedOptions::Parse(args, &options, &rest, &error)) {
    std::fprintf(stderr, "window_demo: %s\n", error.c_str());
    return 2;
  }
  int zombies = 12;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // A --zombies at the very end has no value to read and is reported as unknown.
    if (rest[i] == "--zombies" && i + 1 < rest.size()) {
      // Text that is no number reads as 0 and a negative count becomes 0; both give an arena
      // without zombies.
      zombies = std::max(0, std::atoi(rest[++i].c_str()));
    } else {
      std::fprintf(stderr, "window_demo: unknown argument '%s'\n", rest[i].c_str());
      return 2;
    }
  }
  // Declared before the app that refers to it, so it is destroyed after the app.
  engine::World world;
  world.app().SetTargetFrameRate(65);
  engine::WindowedApp app(world, options);
  // Opened before the scene is built, so a failure leaves without loading sounds or making
  // objects.
  if (!app.Open(&error)) {
    std::fprintf(stderr, "window_demo: %s\n", error.c_str());
    return 1;
  }
  BuildScene(world, zombies);
  return app.Run();
}
