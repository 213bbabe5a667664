/*
 * Builds a playable showcase of the kit in code: services, a four-state game, a small 3D stage and
 * a stack of canvases, tied together by one KitShowcaseDirector. BuildKitShowcase loads the
 * configuration and makes the services first, because the stream overlay looks up texts while it
 * is built. The director comes before the panels, since their buttons call it. Some panels return
 * their main component for the director to keep, while GameLayer and ResultPanel write into its
 * fields themselves. Prefab builders run later than the function that makes them, so they copy
 * what they need from the configuration.
 */
#include "app/scenes/KitShowcase.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "app/scenes/KitShowcaseConfig.h"
#include "app/scenes/KitShowcaseDirector.h"
#include "kit/camera/CameraController.h"
#include "kit/camera/CameraManager.h"
#include "kit/debug/DebugConsolePanel.h"
#include "kit/game/GameManager.h"
#include "kit/localization/LanguageClient.h"
#include "kit/localization/LanguageManager.h"
#include "kit/presentation/Coin.h"
#include "kit/presentation/Comment.h"
#include "kit/presentation/EndGameParticles.h"
#include "kit/presentation/UIIdleAnimation.h"
#include "kit/presentation/UIManager.h"
#include "kit/save/SaveManager.h"
#include "kit/sound/SoundManager.h"
#include "kit/touch/Controller.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/fsm/State.h"
#include "platform/packages/fsm/StateListener.h"
#include "platform/packages/fsm/StateMachineDescription.h"
#include "platform/packages/fsm/StateMachineManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SafeArea.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Config = KitShowcaseConfig;

// Sorting orders of the root canvases, bottom first; the debug console sits above all.
constexpr int kGameLayer = 0, kStreamLayer = 5, kHudLayer = 10, kResultLayer = 15, kStartLayer = 20;
constexpr int kStepSlots = 12;  // the most steps a world may have
// Twelve steps and eleven gaps come to 12 * 34 + 11 * 8 = 496, which fits the 540 wide reference
// layout. A larger step or another slot has to be checked against that width.
constexpr float kStepSize = 34, kStepGap = 8;

// ---- UI building blocks -------------------------------------------------

// Laid out for a 540 x 960 phone and scaled to the screen.
GameObject& RootCanvas(engine::World& world, const std::string& name, int order) {
  // Every panel gets a root canvas of its own, so the sorting order alone decides what covers
  // what, not the order of creation.
  GameObject& root = *world.CreateGameObject(name);
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(order);
  canvas->SetReferenceResolution({540, 960});
  return root;
}

// What is pinned to the screen's edges keeps clear of notches in here.
GameObject& SafeArea(GameObject& root) {
  GameObject& area = *root.world().CreateGameObject("SafeArea", &root.transform());
  engine::RectTransform::Of(area);
  area.AddComponent<engine::SafeArea>();
  return area;
}

// A child pinned at `anchor` of its parent's rectangle, its pivot `offset` away.
GameObject& Child(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 offset, Vector2 size) {
  GameObject& child = *parent.world().CreateGameObject(name, &parent.transform());
  engine::RectTransform& rect = engine::RectTransform::Of(child);
  // Both anchors are the same point, so the size delta is the child's full size and does not
  // change with the parent.
  rect.SetAnchors(anchor, anchor);
  // With the pivot on the anchor, offsets read as margins from that point: anchor (1, 1) with
  // offset (-20, -20) keeps the child 20 units inside the top right corner.
  rect.SetPivot(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(offset);
  return child;
}

// Makes a child that fills its parent: the anchors sit on opposite corners, and a zero size delta
// leaves no margin.
GameObject& Stretched(GameObject& parent, const std::string& name) {
  GameObject& child = *parent.world().CreateGameObject(name, &parent.transform());
  engine::RectTransform& rect = engine::RectTransform::Of(child);
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  return child;
}

// Raycasts are off unless asked for, so decoration does not take presses from a button behind it.
// Pass true only for a button's own image or a shade that is meant to block.
engine::Image& AddImage(GameObject& object, engine::Color color, std::string sprite = {}, bool raycast = false) {
  auto* image = object.AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetSprite(std::move(sprite));
  image->SetRaycastTarget(raycast);
  return *image;
}

// Text takes no raycasts, so a label stretched over a button leaves the press to the button's
// image.
engine::Text& AddText(GameObject& object, float size, engine::Color color,
                      engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter) {
  auto* text = object.AddComponent<engine::Text>();
  text->SetFontSize(size);
  text->SetColor(color);
  text->SetAlignment(alignment);
  text->SetRaycastTarget(false);
  return *text;
}

// Sets no words itself: it puts a LanguageClient with the table's row id beside the text on the
// same object. Use AddText where the director writes the words.
engine::Text& AddLocalizedText(GameObject& object, int id, float size, engine::Color color) {
  engine::Text& text = AddText(object, size, color);
  auto* client = object.AddComponent<ZIDIV::LanguageClient>();
  client->id = id;
  client->isReplaceUnderscores = true;
  return text;
}

// The viewers' comments name rows of the table; one that names none is shown as written.
std::vector<std::string> InPlayersLanguage(const std::vector<std::string>& keys) {
  // The lookup happens once, while the scene is built, and needs the language manager to exist by
  // then. The result keeps the order and length of the keys.
  std::vector<std::string> texts;
  for (const std::string& key : keys)
    texts.push_back(ZIDIV::LanguageManager::HasText(key) ? ZIDIV::LanguageManager::GetText(key) : key);
  return texts;
}

// A button that calls `operation` on the director while it exists.
void AddButton(GameObject& object, engine::Color color, const engine::Ref<KitShowcaseDirector>& director,
               void (KitShowcaseDirector::*operation)()) {
  // The image is made with raycasts on, because it is the surface that catches the press as well
  // as the button's target graphic.
  engine::Image& image = AddImage(object, color, "button", true);
  auto* button = object.AddComponent<engine::Button>();
  button->SetTargetGraphic(&image);
  // Keeps a reference by value and looks it up at each press, so a press after the director is
  // gone does nothing.
  button->onClick().AddListener([director, operation] {
    if (KitShowcaseDirector* d = director.get()) (d->*operation)();
  });
}

// ---- Kit services -------------------------------------------------------

std::shared_ptr<engine::AudioClip> Tone(const Config::Sound& sound) {
  // Synthesises a mono sine that fades out in a straight line, so the showcase needs no sound
  // files. The tone is in hertz and has to stay below half this rate, 11025, to be heard at its
  // own pitch.
  constexpr int kRate = 22050;
  // Half a second gives 11025 frames. The minimum of one covers a length of zero, which would
  // otherwise leave an empty clip.
  const int frames = std::max(1, static_cast<int>(sound.length * kRate));
  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float fade = 1.f - static_cast<float>(i) / static_cast<float>(frames);  // no click at the end
    // The peak is 0.6 of full scale, which leaves headroom when sounds overlap; the effect's own
    // volume is set separately.
    samples[static_cast<std::size_t>(i)] = 0.6f * fade * std::sin(2.f * 3.14159265f * sound.tone * t);
  }
  return engine::AudioClip::Create(sound.name, std::move(samples), 1, kRate);
}

// Services of the kit that outlive the scene are made once per run.
void KitServices(engine::World& world, const Config& config) {
  // Looks for a manager left by an earlier visit or by the game before making one, so there are
  // never two from here.
  if (!world.FindObjectOfType<ZIDIV::SaveManager>(true))
    world.CreateGameObject("SaveManager")->AddComponent<ZIDIV::SaveManager>();
  // If a language manager is already serving, it keeps its own table and the showcase's table is
  // not used.
  if (!world.FindObjectOfType<ZIDIV::LanguageManager>(true))
    world.CreateGameObject("LanguageManager")->AddComponent<ZIDIV::LanguageManager>()->localizationText =
        config.localizationTable;

  // Made on each visit without a search, unlike the two managers above, with new settings filled
  // from the configured sounds.
  GameObject& sound = *world.CreateGameObject("SoundManager");
  auto* source = sound.AddComponent<engine::AudioSource>();
  source->SetPlayOnAwake(false);
  auto* manager = sound.AddComponent<ZIDIV::SoundManager>();
  manager->AuS_SoundsEffects = source;
  manager->soundSettings = std::make_shared<ZIDIV::SoundSettings>();
  for (const Config::Sound& s : config.sounds) {
    ZIDIV::SoundEffect effect;
    effect.s_SoundEffectName = s.name;
    effect.Audio_Clip = Tone(s);
    effect.volume = s.volume;
    manager->soundSettings->Li_SoundEffects.push_back(std::move(effect));
  }
}

// Calls the hook whenever the state is entered. The listener holds a plain pointer to the state,
// so the description that owns the state must stay alive; KitGameManager hands it to the machine
// for that.
void Bind(GameObject& object, engine::State* state, std::function<void()> hook) {
  auto* listener = object.AddComponent<engine::StateListener>();
  listener->state = state;
  listener->onStateEntered.AddListener(std::move(hook));
}

// The kit's game: menu, in game, win and fail, each with its hook bound. A
// manager kept from an earlier visit goes on serving; then none is made.
void KitGameManager(engine::World& world) {
  if (ZIDIV::GameManager::Instance) return;
  auto description = std::make_shared<engine::StateMachineDescription>();
  description->name = "KitGame";
  engine::State& menu = description->AddState("Menu");
  engine::State& inGame = description->AddState("InGame");
  engine::State& win = description->AddState("WinScreen");
  engine::State& fail = description->AddState("FailScreen");
  // The graph is a loop: menu to game, game to win or fail, and both back to the menu. There is no
  // edge from fail straight to a new game, so a retry also passes through the menu.
  description->AddTransition(menu, inGame);
  description->AddTransition(inGame, win);
  description->AddTransition(inGame, fail);
  description->AddTransition(win, menu);
  description->AddTransition(fail, menu);
  description->SetStartingState(&menu);
  description->SetDefaultState(&menu);

  GameObject& object = *world.CreateGameObject("KitGameManager");
  auto* machine = object.AddComponent<engine::StateMachineManager>();
  machine->description = description;
  auto* manager = object.AddComponent<ZIDIV::GameManager>();
  manager->stateMachineManager = machine;
  // The manager and the listeners below must be given the same four states; a state from another
  // description would never be entered by this machine.
  manager->InGameTG = &inGame;
  manager->WinScreenTG = &win;
  manager->FailScreenTG = &fail;
  manager->MenuTG = &menu;
  // The hooks capture this reference rather than the bare pointer, so one that runs after the
  // manager is destroyed does nothing.
  const engine::Ref<ZIDIV::GameManager> self = manager;
  Bind(object, &inGame, [self] { if (self) self->OnStartGame(); });
  Bind(object, &win, [self] { if (self) self->OnCompleteGameWin(); });
  Bind(object, &fail, [self] { if (self) self->OnCompleteGameFail(); });
  Bind(object, &menu, [self] { if (self) self->OnGameReseted(); });
}

// ---- The 3D side --------------------------------------------------------

engine::Camera& CameraRig(engine::World& world, const Config& config) {
  GameObject& rig = *world.CreateGameObject("Main Camera");
  rig.SetTag("MainCamera");
  rig.transform().SetPosition({0, 7, -7});
  // The point looked at, z = 2, is also the middle of the ground and the place of the coin
  // manager; move them together to keep the play in view.
  rig.transform().LookAt({0, 0, 2});
  auto* camera = rig.AddComponent<engine::Camera>();
  camera->SetBackgroundColor(config.colours.background);
  auto* controller = rig.AddComponent<ZIDIV::CameraController>();
  controller->cam = camera;
  world.CreateGameObject("CameraManager")->AddComponent<ZIDIV::CameraManager>()->defaultCameraController = controller;

  GameObject& sun = *world.CreateGameObject("Sun");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<engine::Light>()->SetType(engine::LightType::Directional);
  return *camera;
}

// The slab is 1 thick and centred at -0.5, so its top is at y = 0, and it reaches from z = -5 to z
// = 9.
void Ground(engine::World& world, const Config& config) {
  GameObject& ground = *world.CreateGameObject("Ground");
  ground.transform().SetPosition({0, -0.5f, 2});
  ground.transform().SetLocalScale({14, 1, 14});
  ground.AddComponent<engine::BoxCollider>();
  auto* renderer = ground.AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(engine::Mesh::Primitive(engine::MeshKind::Box));
  renderer->SetSharedMaterial(engine::Material::Create("Ground", config.colours.ground));
}

engine::PrefabRef CoinPrefab(const Config& config) {
  const float r = config.coinRadius;
  // Made once, outside the builder, so all coins share one material.
  auto material = engine::Material::Create("Coin", config.coinColour);
  // The builder runs when a coin is made, by which time the configuration may be gone, so radius,
  // material and curve are captured by copy.
  return engine::MakePrefab("Coin", [r, material, curve = config.coinScaleCurve](GameObject& root) {
    root.AddComponent<engine::BoxCollider>()->SetSize({2 * r, 0.1f, 2 * r});
    root.AddComponent<engine::Rigidbody>()->SetMass(0.05f);
    // The flattening scale sits on a child, so it does not distort the collider on the root: a
    // radius of 0.25 gives a collider 0.5 wide and 0.1 thick.
    GameObject& visual = *root.world().CreateGameObject("Visual", &root.transform());
    visual.transform().SetLocalScale({2 * r, 0.05f, 2 * r});
    auto* renderer = visual.AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(engine::Mesh::Primitive(engine::MeshKind::Cylinder));
    renderer->SetSharedMaterial(material);
    root.AddComponent<ZIDIV::Coin>()->scaleCurve = curve;
  });
}

// Makes a system that waits: it neither plays on waking nor loops, so nothing shows until
// something plays it.
engine::ParticleSystem& Particles(engine::World& world, const std::string& name, Vector3 at, engine::Color color,
                                  int count, float size) {
  GameObject& object = *world.CreateGameObject(name);
  object.transform().SetPosition(at);
  object.transform().SetEulerAngles({-90, 0, 0});  // upwards
  auto* particles = object.AddComponent<engine::ParticleSystem>();
  particles->main.playOnAwake = false;
  particles->main.loop = false;
  particles->main.duration = 1;
  particles->main.startLifetime = 1.4f;
  particles->main.startSpeed = 5;
  particles->main.startSize = size;
  particles->main.startColor = color;
  particles->main.gravityModifier = 0.6f;
  // With no steady rate, every particle comes from the single burst at time 0, so `count` is the
  // whole number for one play; the big heart uses 1.
  particles->emission.rateOverTime = 0;
  particles->emission.bursts = {{0, count}};
  return *particles;
}

// ---- Panels -------------------------------------------------------------

ZIDIV::StartScreen& StartScreen(engine::World& world, const Config& config,
                                const engine::Ref<KitShowcaseDirector>& director) {
  GameObject& root = RootCanvas(world, "StartScreen", kStartLayer);
  root.AddComponent<engine::CanvasGroup>();
  auto* screen = root.AddComponent<ZIDIV::StartScreen>();
  screen->useFade = true;
  screen->fadeSpeed = config.fadeSpeed;
  screen->enabledOnAwake = true;
  auto build = std::make_shared<ZIDIV::BuildSettings>();
  build->gameName = config.gameName;
  screen->buildSettings = build;
  auto game = std::make_shared<ZIDIV::GameSettings>();
  game->tutoOnStartScreen = config.tutoOnStartScreen;
  game->disableTapToPlayText = config.disableTapToPlayText;
  screen->gameSettings = game;

  // The whole screen is the tap-to-play button.
  GameObject& tap = Stretched(root, std::string(kit_showcase::kTapToPlay));
  // The title, tutorials and message added below take no raycasts, so a tap on top of them still
  // reaches this button.
  AddButton(tap, config.colours.panel, director, &KitShowcaseDirector::TapToPlay);

  const engine::Color text = config.colours.text;
  screen->gameTitle = &AddText(Child(root, "Title", {0.5f, 0.78f}, {0, 0}, {500, 90}), 46, text);
  // Each row pairs a name and a text id with a pointer to the screen's field, so one loop builds
  // all three tutorials. A fourth needs only a row here and a field to point at.
  const struct {
    const char* name;
    int id;
    engine::Ref<GameObject> ZIDIV::StartScreen::*field;
  } tutorials[] = {{"TutoTapSwerve", config.texts.tutoTapSwerve, &ZIDIV::StartScreen::tutoTapSwerve},
                   {"TutoTapHold", config.texts.tutoTapHold, &ZIDIV::StartScreen::tutoTapHold},
                   {"TutoTapSlide", config.texts.tutoTapSlide, &ZIDIV::StartScreen::tutoTapSlide}};
  for (const auto& t : tutorials) {
    GameObject& tutorial = Child(root, t.name, {0.5f, 0.5f}, {0, 0}, {420, 140});
    AddImage(tutorial, {1, 1, 1, 0.12f}, "tutorial_hand");
    AddLocalizedText(Child(tutorial, "Label", {0.5f, 0.5f}, {0, 0}, {400, 120}), t.id, 30, text);
    // Writes through the pointer to member: the first pass sets screen->tutoTapSwerve, the second
    // tutoTapHold, the third tutoTapSlide.
    screen->*t.field = &tutorial;
  }

  GameObject& message = Child(root, "TapToPlayMessage", {0.5f, 0.28f}, {0, 0}, {460, 70});
  engine::Text& tapText = AddLocalizedText(message, config.texts.tapToPlay, 34, text);
  screen->tapToPlayMessage = &tapText;
  auto* blink = message.AddComponent<ZIDIV::UIIdleAnimation>();
  blink->TMProTextToBlink = &tapText;
  // With a period of 1.2 the value passes 1 at 0.6 and reaches 2 at 1.2; the loop mode below then
  // starts it again from 0.
  blink->curve = engine::AnimationCurve::Linear(0, 0, config.blinkPeriod, 2);  // one blink a period
  blink->curve.SetPostWrapMode(engine::WrapMode::Loop);
  return *screen;
}

// Puts the counter in the safe area's top right corner, but hangs the coin burst on the full
// canvas, so the burst is centred on the screen whatever the notches take away.
ZIDIV::CurrencyHUD& CurrencyDisplay(engine::World& world, const Config& config) {
  GameObject& root = RootCanvas(world, "CurrencyHUD", kHudLayer);
  auto* hud = root.AddComponent<ZIDIV::CurrencyHUD>();
  hud->enabledOnAwake = true;
  hud->canvas = root.GetComponent<engine::Canvas>();
  GameObject& counter = Child(SafeArea(root), "Counter", {1, 1}, {-20, -20}, {170, 56});
  AddImage(counter, config.colours.panel, "pill");
  GameObject& icon = Child(counter, "CoinIcon", {0, 0.5f}, {8, 0}, {40, 40});
  AddImage(icon, config.coinColour, "coin");
  hud->totalCoinsText = &AddText(Child(counter, "Text", {1, 0.5f}, {-12, 0}, {110, 50}), 32, config.colours.text,
                                 engine::TextAlignment::MiddleRight);
  // The icon's own transform is the end point, so moving the counter moves the target along with
  // it.
  hud->endPositionCoins = &icon.transform();
  hud->parentCoinAnimation = &Child(root, "CoinBurst", {0.5f, 0.5f}, {0, 0}, {0, 0}).transform();
  // Only the colour is captured, by copy, because the builder runs after this function has
  // returned.
  hud->piecePrefab = engine::MakePrefab("CoinImage", [colour = config.coinColour](GameObject& image) {
    engine::RectTransform::Of(image).SetSizeDelta({36, 36});
    AddImage(image, colour, "coin");
  });
  // The value reaches 1.2 at 70 percent of the time and settles at 1 by the end.
  hud->animCurveDisplay = engine::AnimationCurve{{0, 0, 0, 3}, {0.7f, 1.2f}, {1, 1}};  // pops past full size
  hud->animCurveMove = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  return *hud;
}

// The likes and comments lie on the canvas, while the hearts and laughs are particle systems in
// the 3D world, so the camera and not the canvas decides where they show.
ZIDIV::TikTokUIGestion& StreamOverlay(engine::World& world, const Config& config) {
  GameObject& root = RootCanvas(world, "TikTokUI", kStreamLayer);
  auto* overlay = root.AddComponent<ZIDIV::TikTokUIGestion>();
  // A settings object apart from the start screen's: each carries only the fields set beside it,
  // so a value both need has to be set in both.
  auto game = std::make_shared<ZIDIV::GameSettings>();
  game->showTikTokUI = config.showTikTokUI;
  game->neutralCommentInContinue = config.neutralCommentInContinue;
  overlay->gameSettings = game;
  overlay->playCommentAndLikeOnVictory = config.playCommentAndLikeOnVictory;

  GameObject& safe = SafeArea(root);
  GameObject& likes = Child(safe, "Likes", {0, 1}, {20, -20}, {170, 56});
  AddImage(likes, config.colours.panel, "pill");
  overlay->heart = &AddImage(Child(likes, "Heart", {0, 0.5f}, {8, 0}, {40, 40}), engine::Color::white(), "heart");
  overlay->likeText = &AddText(Child(likes, "Text", {1, 0.5f}, {-12, 0}, {110, 50}), 30, config.colours.text,
                               engine::TextAlignment::MiddleRight);
  overlay->setHeartColor = config.heartColour;
  overlay->heartStream = &Particles(world, "HeartStream", {-2.5f, 1, 1}, config.heartColour, 24, 0.3f);
  overlay->bigHeart = &Particles(world, "BigHeart", {0, 2, 2}, config.heartColour, 1, 2.f);
  overlay->laughParticles = &Particles(world, "LaughParticles", {-2.5f, 1, 1}, {1, 0.85f, 0.2f, 1}, 12, 0.4f);
  overlay->nbLikes = config.nbLikes;
  overlay->addLike = config.addLike;
  overlay->timeToAddLike = config.timeToAddLike;

  // Wide enough for a whole comment on one line in each of the table's languages; the column
  // runs from above the play buttons to below the level row, and a comment pushed out of it goes.
  GameObject& column = Child(safe, "CommentColumn", {0, 0}, {20, 186}, {400, 0});
  engine::RectTransform& columnRect = engine::RectTransform::Of(column);
  // Replaces the point anchors that Child set, so the column stretches with the screen's height.
  // The pivot and the offset of (20, 186) stay and fix its lower left corner.
  columnRect.SetAnchors({0, 0}, {0, 1});
  // With stretched vertical anchors, y is the difference from the parent's height: 960 - 186 - 250
  // leaves 524. The 186 must match the offset given to Child above, or the top edge shifts.
  columnRect.SetSizeDelta({400, -186 - 250});
  overlay->spawnPlace = &Child(column, "Comments", {0, 0}, {0, 4}, {400, 56}).transform();
  const engine::Color text = config.colours.text;
  const engine::Color panel = config.colours.panel;
  // The inner `root` is the comment being built, not the canvas outside. The two colours are
  // copied because comments are made long after this function ends.
  overlay->prefabComment = engine::MakePrefab("Comment", [text, panel](GameObject& root) {
    engine::RectTransform& rect = engine::RectTransform::Of(root);
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({400, 56});
    AddImage(root, panel, "comment");
    auto* comment = root.AddComponent<ZIDIV::Comment>();
    // The picture takes x from 6 to 50, and the texts start at 58. The content line is 334 wide
    // and ends at 392, just inside the comment's 400.
    comment->profilPic = &AddImage(Child(root, "Picture", {0, 0.5f}, {6, 0}, {44, 44}), engine::Color::white(), "avatar");
    comment->nameText =
        &AddText(Child(root, "Name", {0, 1}, {58, -3}, {260, 22}), 16, {1, 1, 1, 0.7f}, engine::TextAlignment::UpperLeft);
    comment->contentText =
        &AddText(Child(root, "Content", {0, 0}, {58, 3}, {334, 27}), 18, text, engine::TextAlignment::LowerLeft);
  });
  // Names and pictures go into two parallel lists, so index i must mean the same profile in both;
  // add to them only in pairs.
  for (const Config::Profile& p : config.profiles) {
    overlay->profilNames.push_back(p.name);
    overlay->profilPics.push_back(p.picture);
  }
  // The talk, perfect and bad lists are turned into the player's language here, so the overlay
  // receives finished texts and not keys.
  overlay->messageContentTalk = InPlayersLanguage(config.talk);
  overlay->messageContentPerfect = InPlayersLanguage(config.perfect);
  overlay->messageContentBad = InPlayersLanguage(config.bad);
  overlay->timesPerfectComment = config.timesPerfectComment;
  overlay->timesBadComment = config.timesBadComment;
  overlay->minTimeBetweenComment = config.minTimeBetweenComment;
  overlay->maxTimeBetweenComment = config.maxTimeBetweenComment;
  overlay->spaceBetweenComment = config.spaceBetweenComment;
  return *overlay;
}

// The play layer: level and world, the progression row, the finger and
// anchor markers, and the two buttons that end a game.
void GameLayer(engine::World& world, const Config& config, KitShowcaseDirector& director) {
  // Builds the lowest canvas and fills the director's text, step, marker and button fields as it
  // goes, so the director has to exist already.
  GameObject& root = RootCanvas(world, "KitGameCanvas", kGameLayer);
  root.AddComponent<ZIDIV::UIManager>();
  GameObject& safe = SafeArea(root);
  const engine::Color text = config.colours.text;
  // Narrow enough to leave the way back its corner.
  director.levelText = &AddText(Child(safe, "LevelText", {0.5f, 1}, {0, -86}, {240, 40}), 30, text);
  director.worldText = &AddText(Child(safe, "WorldText", {0.5f, 1}, {0, -128}, {240, 30}), 22, {1, 1, 1, 0.7f});

  // Under the world's name with room for the bonus and boss pins above the steps.
  const float rowWidth = kStepSlots * kStepSize + (kStepSlots - 1) * kStepGap;
  GameObject& row = Child(safe, "LevelRow", {0.5f, 1}, {0, -190}, {rowWidth, kStepSize});
  // All twelve slots are made whatever the length of the configured worlds. Slot i starts at x =
  // 42 * i, so the last begins at 462 and ends at 496, the row's width.
  for (int i = 0; i < kStepSlots; ++i) {
    GameObject& slot =
        Child(row, "Step" + std::to_string(i + 1), {0, 0.5f}, {i * (kStepSize + kStepGap), 0}, {kStepSize, kStepSize});
    auto* step = slot.AddComponent<ZIDIV::LevelProgressionStep>();
    // Dots and pins hang on this inner object, the one the step receives as `parent`, so it can be
    // moved or scaled while the slot keeps its place in the row.
    GameObject& visual = Stretched(slot, "Visual");
    step->parent = &visual.transform();
    // The three dots fill the same rectangle and lie over one another in the order base, current,
    // complete.
    step->levelStepImage = &AddImage(Stretched(visual, "Base"), {1, 1, 1, 0.35f}, "step_dot");
    step->levelStepCurrentLvlImage = &AddImage(Stretched(visual, "Current"), config.colours.stepCurrent, "step_current_dot");
    step->levelStepCompleteLvlImage = &AddImage(Stretched(visual, "Complete"), config.colours.stepComplete, "step_done_dot");
    // The boss and bonus pins share one place above the dot, so showing both at once would put one
    // label over the other.
    GameObject& boss = Child(visual, "BossPin", {0.5f, 1}, {0, 26}, {56, 22});
    AddLocalizedText(boss, config.texts.boss, 14, {1, 0.35f, 0.3f, 1});
    step->bossPinObject = &boss;
    GameObject& bonus = Child(visual, "BonusPin", {0.5f, 1}, {0, 26}, {56, 22});
    AddLocalizedText(bonus, config.texts.bonus, 14, config.colours.stepCurrent);
    step->bonusPinObject = &bonus;
    // Steps are stored from left to right, so a step's index in the director equals its position
    // in the row.
    director.steps.emplace_back(step);
  }

  // Both markers hang on the full canvas, not the safe area, so their positions count from the
  // screen's own lower left corner. They start hidden, and the director receives their rectangles.
  GameObject& anchor = Child(root, "DragAnchor", {0, 0}, {0, 0}, {44, 44});
  AddImage(anchor, config.colours.anchor, "ring");
  anchor.SetActive(false);
  director.anchorMarker = &engine::RectTransform::Of(anchor);
  GameObject& finger = Child(root, "FingerMarker", {0, 0}, {0, 0}, {64, 64});
  AddImage(finger, config.colours.finger, "dot");
  finger.SetActive(false);
  director.fingerMarker = &engine::RectTransform::Of(finger);

  // In the banner strip, where the touch controller takes no touch, above the way back.
  GameObject& buttons = Stretched(safe, "PlayButtons");
  const engine::Ref<KitShowcaseDirector> ref = &director;
  // The buttons are 190 wide with centres at -105 and 105, which leaves a gap of 20 between them
  // at the middle of the screen.
  GameObject& win = Child(buttons, std::string(kit_showcase::kWinButton), {0.5f, 0}, {-105, 72}, {190, 72});
  AddButton(win, config.colours.winButton, ref, &KitShowcaseDirector::PressWin);
  AddLocalizedText(Stretched(win, "Label"), config.texts.win, 34, text);
  GameObject& lose = Child(buttons, std::string(kit_showcase::kLoseButton), {0.5f, 0}, {105, 72}, {190, 72});
  AddButton(lose, config.colours.loseButton, ref, &KitShowcaseDirector::PressLose);
  AddLocalizedText(Stretched(lose, "Label"), config.texts.lose, 34, text);
  // Hides the two buttons together through their parent; the director gets that parent, so one
  // switch shows or hides both.
  buttons.SetActive(false);
  director.playButtons = &buttons;
}

// Only the layout is made here. The result and button texts stay empty for the director, which
// holds the row ids for won, lost, continue and retry.
void ResultPanel(engine::World& world, const Config& config, KitShowcaseDirector& director) {
  GameObject& root = RootCanvas(world, "KitResult", kResultLayer);
  // The result dims what is behind it and takes the presses around its button.
  GameObject& shade = Stretched(root, "ResultShade");
  // Raycasts are on so that the shade catches presses beside the button before they reach the
  // canvases below.
  AddImage(shade, {0, 0, 0, 0.45f}, "", true);
  GameObject& panel = Child(shade, "ResultPanel", {0.5f, 0.5f}, {0, 0}, {420, 260});
  AddImage(panel, config.colours.panel, "panel");
  director.resultText = &AddText(Child(panel, "ResultText", {0.5f, 1}, {0, -30}, {400, 70}), 38, config.colours.text);
  GameObject& button = Child(panel, std::string(kit_showcase::kResultButton), {0.5f, 0}, {0, 30}, {260, 84});
  AddButton(button, config.colours.button, &director, &KitShowcaseDirector::PressResult);
  director.resultButtonText = &AddText(Stretched(button, "Label"), 32, config.colours.text);
  shade.SetActive(false);
  // The director gets the shade and not the inner panel, so switching it on brings the dimming,
  // the panel and the blocking of presses together.
  director.resultPanel = &shade;
}

}  // namespace

void BuildKitShowcase(engine::World& world) {
  const Config config = KitShowcaseConfig::Load(world.app().contentPath());
  // Warnings do not stop the showcase; it goes on with the configuration as loaded.
  for (const std::string& warning : config.warnings) engine::Log::Warning(warning);
  world.screen().SetSize(config.screenWidth, config.screenHeight);
  // Opened once the configuration is loaded and held to the end of the function, so every object
  // and its later field assignments fall within one scope.
  engine::World::ConstructionScope scope(world);

  KitServices(world, config);
  KitGameManager(world);
  engine::Camera& camera = CameraRig(world, config);
  Ground(world, config);

  // Made before the panels because their buttons hold a reference to it; its own fields are filled
  // in further down, as the parts come into being.
  auto* director = world.CreateGameObject("KitShowcase")->AddComponent<KitShowcaseDirector>();
  const engine::Ref<KitShowcaseDirector> ref = director;

  GameObject& coins = *world.CreateGameObject("CoinManager");
  coins.transform().SetPosition({0, 0.6f, 2});
  auto* coinManager = coins.AddComponent<ZIDIV::CoinManager>();
  coinManager->prefabCoin = CoinPrefab(config);

  engine::ParticleSystem& confetti = Particles(world, "EndGameParticles", {0, 0.5f, 3}, config.coinColour, 90, 0.25f);
  // The component goes on the object that carries the confetti's particle system, so the two live
  // and die together.
  auto* endParticles = confetti.gameObject().AddComponent<ZIDIV::Utils::EndGameParticles>();
  endParticles->startOnVictory = config.particlesOnVictory;
  endParticles->startOnLose = config.particlesOnLose;

  auto* touch = world.CreateGameObject("KitController")->AddComponent<ZIDIV::Controller>();
  touch->mainCamera = &camera;
  touch->maxDistanceStartToDrag = config.maxDistanceStartToDrag;
  touch->bannerHeight = config.bannerHeight;

  auto levels = std::make_shared<ZIDIV::LevelSettings>();
  levels->levelProgressionTypeOnStartScreen = ZIDIV::LevelProgressionType::Step;
  levels->levelProgressionTypeOnGameplay = ZIDIV::LevelProgressionType::Step;
  // Each inner list becomes one world, and each type in it one sub-level with a null first member.
  // A list may hold at most kStepSlots entries, as the row has no more slots.
  for (const auto& steps : config.worlds) {
    ZIDIV::WorldLevel worldLevel;
    for (ZIDIV::LevelType type : steps) worldLevel.subLevels.push_back({nullptr, type});
    levels->worldLevels.push_back(std::move(worldLevel));
  }

  director->levelSettings = levels;
  // These calls build their canvases as well as return the component to keep, so each must run
  // exactly once per visit.
  director->startScreen = &StartScreen(world, config, ref);
  director->currencyHUD = &CurrencyDisplay(world, config);
  director->overlay = &StreamOverlay(world, config);
  // Finds by name what StreamOverlay has just made, so it has to follow that call and the name
  // must match the one used there. If nothing is found, the field is left as it was.
  if (engine::GameObject* column = world.Find("CommentColumn")) director->commentColumn = &engine::RectTransform::Of(*column);
  director->coinManager = coinManager;
  director->coinsPerRelease = config.coinsPerRelease;
  director->winReward = config.winReward;
  director->collectDelay = config.collectDelay;
  director->resultDelay = config.resultDelay;
  // These are row ids of the localization table, not texts, so the director can look the words up
  // when it shows them.
  director->wonTextId = config.texts.won;
  director->lostTextId = config.texts.lost;
  director->continueTextId = config.texts.continueLabel;
  director->retryTextId = config.texts.retry;
  director->levelTextId = config.texts.level;
  director->worldTextId = config.texts.world;
  // Takes the director by reference and fills in its remaining fields, as ResultPanel does after
  // it; leaving out either call would leave those fields unset.
  GameLayer(world, config, *director);
  ResultPanel(world, config, *director);

  engine::Instantiate(world, *ZIDIV::DebugConsolePanel::Prefab());
}
