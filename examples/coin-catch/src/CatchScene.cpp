/*
 * Assembles the whole scene in code: services, game states, camera, arena, basket, coin dropper,
 * UI and the round that ties them together. BuildCatchScene does it in two construction scopes, so
 * the save and language services are awake before the rest is made. The helpers above it each
 * build one piece and hand back what the caller has to wire. Control later runs from the play
 * button to the game manager, whose state hooks raise the events CatchRound listens to.
 */
#include "CatchScene.h"

#include <functional>
#include <memory>

#include "Basket.h"
#include "CatchRound.h"
#include "kit/camera/CameraController.h"
#include "kit/camera/CameraManager.h"
#include "kit/game/GameManager.h"
#include "kit/localization/LanguageClient.h"
#include "kit/localization/LanguageManager.h"
#include "kit/presentation/Coin.h"
#include "kit/presentation/CoinManager.h"
#include "kit/presentation/CurrencyHUD.h"
#include "kit/save/SaveManager.h"
#include "kit/touch/Controller.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/packages/fsm/State.h"
#include "platform/packages/fsm/StateListener.h"
#include "platform/packages/fsm/StateMachineDescription.h"
#include "platform/packages/fsm/StateMachineManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

const Color kGold{1.f, 0.8f, 0.2f, 1};

// Makes a coloured box centred on `at`. The size goes into the transform's scale, and no collider
// is added: the ground and the basket each need a different physics setup, so the caller adds it.
GameObject& Box(engine::World& world, const std::string& name, Vector3 at, Vector3 size, Color color) {
  GameObject& box = *world.CreateGameObject(name);
  box.transform().SetPosition(at);
  box.transform().SetLocalScale(size);
  auto* renderer = box.AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(engine::Mesh::Primitive(engine::MeshKind::Box));
  renderer->SetSharedMaterial(engine::Material::Create(name, color));
  return box;
}

// A UI rectangle of `size` pixels, pinned at `anchor` of its parent.
GameObject& Widget(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 offset, Vector2 size) {
  GameObject& child = *parent.world().CreateGameObject(name, &parent.transform());
  engine::RectTransform& rect = engine::RectTransform::Of(child);
  // One point serves as both anchors and as pivot, so the offset is measured from the matching
  // edge or corner. The coin counter, anchored at {1, 1} with offset {-20, -20}, sits 20 pixels in
  // from the top right corner.
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(offset);
  return child;
}

// A text showing the table's row `key` in the player's language, following a change of language.
ZIDIV::LanguageClient& Localised(GameObject& object, const std::string& key, float size) {
  auto* text = object.AddComponent<engine::Text>();
  text->SetFontSize(size);
  text->SetColor(Color::white());
  text->SetAlignment(engine::TextAlignment::MiddleCenter);
  // The texts must not catch the tap, since the "TapToPlay" label lies over the menu's button.
  text->SetRaycastTarget(false);
  auto* client = object.AddComponent<ZIDIV::LanguageClient>();
  client->key = key;
  client->txt = text;
  // Refresh comes after the key and the target text are set, because it needs both to show
  // anything.
  client->Refresh();
  return *client;
}

// The kit's game: menu, in game, win and fail screens, each hook bound to its state.
void GameManager(engine::World& world) {
  auto description = std::make_shared<engine::StateMachineDescription>();
  description->name = "CoinCatch";
  engine::State& menu = description->AddState("Menu");
  engine::State& inGame = description->AddState("InGame");
  engine::State& win = description->AddState("WinScreen");
  engine::State& fail = description->AddState("FailScreen");
  // The states form a loop: menu, in game, then win or fail, and back to the menu. There is no way
  // from a result straight into a new game.
  description->AddTransition(menu, inGame);
  description->AddTransition(inGame, win);
  description->AddTransition(inGame, fail);
  description->AddTransition(win, menu);
  description->AddTransition(fail, menu);
  description->SetStartingState(&menu);
  description->SetDefaultState(&menu);

  GameObject& object = *world.CreateGameObject("GameManager");
  auto* machine = object.AddComponent<engine::StateMachineManager>();
  machine->description = description;
  auto* manager = object.AddComponent<ZIDIV::GameManager>();
  manager->stateMachineManager = machine;
  // The manager gets the same state objects the description holds, so its targets and the hooks
  // bound below refer to the same four states.
  manager->InGameTG = &inGame;
  manager->WinScreenTG = &win;
  manager->FailScreenTG = &fail;
  manager->MenuTG = &menu;
  // The hooks hold a Ref and test it before each call, so a hook that fires after the manager is
  // gone does nothing.
  const engine::Ref<ZIDIV::GameManager> self = manager;
  // Adds one listener per state to the manager's object. The reference to `object` is used only
  // during these calls; the stored hooks capture just `self`.
  const auto bind = [&object](engine::State& state, std::function<void()> hook) {
    auto* listener = object.AddComponent<engine::StateListener>();
    listener->state = &state;
    listener->onStateEntered.AddListener(std::move(hook));
  };
  bind(inGame, [self] { if (self) self->OnStartGame(); });
  bind(win, [self] { if (self) self->OnCompleteGameWin(); });
  bind(fail, [self] { if (self) self->OnCompleteGameFail(); });
  bind(menu, [self] { if (self) self->OnGameReseted(); });
}

engine::PrefabRef CoinPrefab() {
  // Created once outside the builder and captured by it, so the coins share one material instead
  // of each making its own.
  auto material = engine::Material::Create("Coin", kGold);
  return engine::MakePrefab("Coin", [material](GameObject& root) {
    // The collider sits on the unscaled root and the mesh on a scaled child, so the flattened look
    // does not shrink the collider. Basket and CatchRound look for the Rigidbody and the Coin on
    // the same object, so both belong on the root.
    root.AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.1f, 0.5f});
    root.AddComponent<engine::Rigidbody>()->SetMass(1);
    GameObject& visual = *root.world().CreateGameObject("Visual", &root.transform());
    visual.transform().SetLocalScale({0.5f, 0.05f, 0.5f});
    auto* renderer = visual.AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(engine::Mesh::Primitive(engine::MeshKind::Cylinder));
    renderer->SetSharedMaterial(material);
    root.AddComponent<ZIDIV::Coin>()->scaleCurve = engine::AnimationCurve::Linear(0, 1, 1, 0.3f);
  });
}

// Builds the balance counter in the top right corner and what the coin animation needs: a parent
// for the flying pieces, a prefab for them and the icon they fly to. It has its own canvas, apart
// from the title and menu.
ZIDIV::CurrencyHUD& CurrencyDisplay(engine::World& world) {
  GameObject& root = *world.CreateGameObject("CurrencyHUD");
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(10);
  auto* hud = root.AddComponent<ZIDIV::CurrencyHUD>();
  hud->enabledOnAwake = true;
  hud->canvas = canvas;
  GameObject& counter = Widget(root, "Counter", {1, 1}, {-20, -20}, {170, 56});
  counter.AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.5f});
  GameObject& icon = Widget(counter, "CoinIcon", {0, 0.5f}, {8, 0}, {40, 40});
  icon.AddComponent<engine::Image>()->SetColor(kGold);
  auto* total = Widget(counter, "Text", {1, 0.5f}, {-12, 0}, {110, 50}).AddComponent<engine::Text>();
  total->SetFontSize(32);
  total->SetColor(Color::white());
  total->SetAlignment(engine::TextAlignment::MiddleRight);
  hud->totalCoinsText = total;
  hud->endPositionCoins = &icon.transform();
  // A point of zero size in the middle of the screen, used only as the parent of the flying
  // pieces.
  hud->parentCoinAnimation = &Widget(root, "CoinBurst", {0.5f, 0.5f}, {0, 0}, {0, 0}).transform();
  hud->piecePrefab = engine::MakePrefab("CoinImage", [](GameObject& image) {
    engine::RectTransform::Of(image).SetSizeDelta({36, 36});
    image.AddComponent<engine::Image>()->SetColor(kGold);
  });
  hud->animCurveDisplay = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  hud->animCurveMove = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  return *hud;
}

}  // namespace

CatchScene BuildCatchScene(engine::World& world, const std::string& localizationTable) {
  // The full-screen menu below uses the same 540 by 960 pixels, so the two sizes have to change
  // together.
  world.screen().SetSize(540, 960);
  // The saved record and the player's language come first, made and awake before anything reads them.
  {
    engine::World::ConstructionScope services(world);
    world.CreateGameObject("SaveManager")->AddComponent<ZIDIV::SaveManager>();
    world.CreateGameObject("LanguageManager")->AddComponent<ZIDIV::LanguageManager>()->localizationText =
        localizationTable;
  }
  // Components made from here on come awake when this scope ends, after their fields are assigned.
  // CatchRound needs that: its Awake writes the goal through `status`, which is set only after
  // AddComponent.
  engine::World::ConstructionScope scope(world);
  GameManager(world);

  GameObject& rig = *world.CreateGameObject("Main Camera");
  rig.SetTag("MainCamera");
  rig.transform().SetPosition({0, 6, -9});
  rig.transform().LookAt({0, 1, 0});
  auto* camera = rig.AddComponent<engine::Camera>();
  camera->SetBackgroundColor({0.1f, 0.12f, 0.18f, 1});
  auto* cameraController = rig.AddComponent<ZIDIV::CameraController>();
  cameraController->cam = camera;
  world.CreateGameObject("CameraManager")->AddComponent<ZIDIV::CameraManager>()->defaultCameraController =
      cameraController;
  GameObject& sun = *world.CreateGameObject("Sun");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<engine::Light>()->SetType(engine::LightType::Directional);

  // One unit thick and centred at -0.5, so its top lies at y = 0. The basket, 0.5 high and centred
  // at 0.25, rests exactly on it.
  Box(world, "Ground", {0, -0.5f, 0}, {10, 1, 6}, {0.25f, 0.3f, 0.28f, 1}).AddComponent<engine::BoxCollider>();

  // The basket: a kinematic trigger the finger slides along the ground.
  GameObject& basketObject = Box(world, "Basket", {0, 0.25f, 0}, {1.4f, 0.5f, 1.4f}, {0.6f, 0.35f, 0.2f, 1});
  // As a trigger it lets coins drop in and reports them to Basket::OnTriggerEnter instead of
  // bouncing them off. The kinematic body leaves its movement to the drag handler, which sets the
  // position directly.
  basketObject.AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
  basketObject.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  auto* basket = basketObject.AddComponent<Basket>();

  auto* touch = world.CreateGameObject("Controller")->AddComponent<ZIDIV::Controller>();
  touch->mainCamera = camera;

  GameObject& dropper = *world.CreateGameObject("CoinManager");
  // CatchRound::Drop moves this object sideways before each coin, so only the height of 1.5 and
  // the depth of 0 set here last.
  dropper.transform().SetPosition({0, 1.5f, 0});
  auto* coins = dropper.AddComponent<ZIDIV::CoinManager>();
  coins->prefabCoin = CoinPrefab();

  GameObject& ui = *world.CreateGameObject("UI");
  ui.AddComponent<engine::Canvas>();
  Localised(Widget(ui, "Title", {0.5f, 1}, {0, -110}, {500, 80}), "title", 50);
  ZIDIV::LanguageClient& status = Localised(Widget(ui, "Status", {0.5f, 1}, {0, -190}, {500, 60}), "goal", 30);
  // Covers the whole screen, so a tap anywhere starts the game. CatchRound hides this object
  // during a round, and the button goes with it.
  GameObject& menu = Widget(ui, "Menu", {0.5f, 0.5f}, {0, 0}, {540, 960});
  auto* shade = menu.AddComponent<engine::Image>();
  shade->SetColor({0, 0, 0, 0.35f});
  auto* play = menu.AddComponent<engine::Button>();
  play->SetTargetGraphic(shade);
  Localised(Widget(menu, "TapToPlay", {0.5f, 0.3f}, {0, 0}, {500, 70}), "tap_to_play", 36);
  // Captures nothing and looks the manager up at the time of the click, so it does nothing when
  // there is none.
  play->onClick().AddListener([] {
    if (ZIDIV::GameManager::Instance) ZIDIV::GameManager::Instance->StartGame();
  });

  auto* round = world.CreateGameObject("Round")->AddComponent<CatchRound>();
  round->basket = basket;
  round->coins = coins;
  round->currency = &CurrencyDisplay(world);
  round->status = &status;
  round->menu = &menu;
  // Both pointers refer to components the world holds, so the returned struct is of use only while
  // the world exists.
  return {round, play};
}
