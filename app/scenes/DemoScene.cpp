/*
 * Assembles the demo scene in code from the values of a DemoConfig: ground, camera, player,
 * walker, skins model, touch controls and the kit's state machine. One BuildDemoScene loads the
 * config and logs its warnings, then hands over to the other, which runs the builders in a fixed
 * order inside one construction scope. The on-screen stick and the player's controller never refer
 * to each other: they meet in one shared JoystickData. The kit is driven from both ends, by a
 * delayed call that starts its game and by the walker's arrival, which ends it.
 */
#include "app/scenes/DemoScene.h"

#include <memory>
#include <string>

#include "app/scenes/DemoConfig.h"
#include "app/scenes/DemoWalker.h"
#include "combat/demo/CharacterSkinsSelection.h"
#include "combat/demo/HasSkin.h"
#include "combat/player/FollowCursor.h"
#include "combat/player/PlayerController.h"
#include "kit/game/GameManager.h"
#include "flow/windows/LeftHandedMirror.h"
#include "kit/localization/LanguageClient.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/databank/JoystickData.h"
#include "platform/packages/databank/TransformData.h"
#include "platform/packages/databank/Vector3Data.h"
#include "platform/packages/databank/VirtualJoystick.h"
#include "platform/packages/fsm/State.h"
#include "platform/packages/fsm/StateListener.h"
#include "platform/packages/fsm/StateMachineDescription.h"
#include "platform/packages/fsm/StateMachineManager.h"
#include "platform/packages/tween/Tweens.h"
#include "platform/packages/vcam/CameraBrain.h"
#include "platform/packages/vcam/VirtualCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshKind;
using engine::Vector2;
using engine::Vector3;

// BuildWorld gives this layer its name and BuildWalker puts the checkpoint gate on it, so both
// must keep using the same number.
constexpr int kCheckpointLayer = 11;
constexpr int kRagdollLayer = 13;

// A drawn shape on a child, so the parent's colliders keep their own size.
GameObject* Visual(engine::World& world, GameObject& parent, const char* name, engine::Mesh mesh, Vector3 localPosition,
                   Vector3 scale, Color color) {
  // Made as a child, so the position and scale below are in the parent's space. A visual hung
  // under another visual, like the player's nose, is stretched by that one's scale too.
  GameObject* visual = world.CreateGameObject(name, &parent.transform());
  visual->transform().SetLocalPosition(localPosition);
  visual->transform().SetLocalScale(scale);
  auto* renderer = visual->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(std::move(mesh));
  renderer->SetSharedMaterial(engine::Material::Create(name, color));
  return visual;
}

// The object itself keeps a scale of one. The size goes to the collider as it is and to the drawn
// child as a scale, so the two match as long as the box primitive is one unit wide.
GameObject* StaticBox(engine::World& world, const DemoConfig::Box& box) {
  GameObject* object = world.CreateGameObject(box.name);
  object->transform().SetPosition(box.center);
  object->AddComponent<engine::BoxCollider>()->SetSize(box.size);
  Visual(world, *object, "Visual", engine::Mesh::Primitive(MeshKind::Box), {}, box.size, box.color);
  return object;
}

// Makes only an invisible trigger volume centred on the given point. BuildWalker hangs the line,
// the posts and the bar on it, and sets the layer or tag that tells one gate from the other.
GameObject* Gate(engine::World& world, const char* name, Vector3 at, Vector3 size) {
  GameObject* gate = world.CreateGameObject(name);
  gate->transform().SetPosition(at);
  auto* box = gate->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  // Without this the box would be solid: the walker would be stopped by it instead of passing
  // through and getting OnTriggerEnter.
  box->SetIsTrigger(true);
  return gate;
}

void BuildWorld(engine::World& world, const DemoConfig& c) {
  world.screen().SetSize(c.screenWidth, c.screenHeight);
  auto& physics = world.service<engine::PhysicsWorld>();
  physics.SetLayerName(kCheckpointLayer, "Checkpoint");
  physics.SetLayerName(kRagdollLayer, "Ragdoll");
  StaticBox(world, c.ground);
  for (const auto& box : c.obstacles) StaticBox(world, box);
  GameObject* sun = world.CreateGameObject("Sun");
  sun->transform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<engine::Light>();
}

// Puts body, collider, animator and controller on one object. The joystick data must be the same
// object that BuildUi receives, or the controller would read a stick that no widget moves.
GameObject* BuildPlayer(engine::World& world, const DemoConfig& c, std::shared_ptr<engine::JoystickData> joystick) {
  const DemoConfig::Player& p = c.player;
  GameObject* player = world.CreateGameObject("Player");
  player->transform().SetPosition(p.position);
  auto* body = player->AddComponent<engine::Rigidbody>();
  body->SetMass(p.mass);
  body->SetDrag(p.drag);
  body->SetConstraints(engine::kFreezeRotation);  // the controller turns it; nothing should tip it over
  auto* capsule = player->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(p.radius);
  capsule->SetHeight(p.height);
  // The scale turns the config's radius and height into that of a capsule primitive with radius
  // 0.5 and height 2. Radius 0.5 and height 2 give a scale of 1, 1, 1; radius 0.25 and height 3
  // give 0.5, 1.5, 0.5.
  GameObject* visual = Visual(world, *player, "Body", engine::Mesh::Primitive(MeshKind::Capsule), {},
                              {p.radius * 2, p.height / 2, p.radius * 2}, p.color);
  // A nose shows the heading.
  Visual(world, *visual, "Nose", engine::Mesh::Primitive(MeshKind::Box), {0, 0.45f, 0.5f}, {0.3f, 0.15f, 0.4f},
         {0.95f, 0.9f, 0.8f, 1});
  auto* controller = player->AddComponent<PlayerController>();
  controller->joystickData = std::move(joystick);
  // The two data holders are made for this controller and are not handed to any other builder in
  // this scene.
  controller->playerPosition = std::make_shared<engine::Vector3Data>();
  controller->playerTransform = std::make_shared<engine::TransformData>();
  controller->animator = player->AddComponent<engine::Animator>(c.playerAnimator);
  controller->normalized = p.normalized;
  controller->speed = p.speed;
  controller->animationVelocityFactor = p.animationVelocityFactor;
  return player;
}

// Made before the player: the controller takes the main camera when it is created.
engine::Camera* BuildMainCamera(engine::World& world, const DemoConfig& c) {
  GameObject* cameraObject = world.CreateGameObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  // Starts the camera at the same offset from the player that the follow camera is given, so both
  // agree on the first view.
  cameraObject->transform().SetPosition(c.player.position + c.cameraOffset);
  // From this position the direction to the player is minus the offset, which is also the heading
  // BuildFollowCamera gives its rig.
  cameraObject->transform().LookAt(c.player.position);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetFieldOfView(c.fieldOfView);
  // The brain changes the field of view through this callback. It holds a plain camera pointer,
  // which works because brain and camera sit on the same object and go together.
  cameraObject->AddComponent<engine::CameraBrain>()->applyFieldOfView = [camera](float fov) { camera->SetFieldOfView(fov); };
  return camera;
}

void BuildFollowCamera(engine::World& world, const DemoConfig& c, GameObject& player) {
  // A fixed heading (no look-at), so pushing the stick up always runs the way the camera looks.
  GameObject* rig = world.CreateGameObject("Follow Camera");
  // The heading is the way back along the offset. An offset of 0, 10, -10 gives the direction 0,
  // -10, 10, forward and down at 45 degrees. A zero offset would leave no direction to look in.
  rig->transform().SetRotation(engine::Quaternion::LookRotation(-c.cameraOffset));
  auto* vcam = rig->AddComponent<engine::VirtualCamera>();
  // Takes the finished player object, so this builder has to run after BuildPlayer.
  vcam->follow = &player;
  vcam->followOffset = c.cameraOffset;
  vcam->fieldOfView = c.fieldOfView;
  vcam->damping = c.cameraDamping;
}

GameObject* Arm(engine::World& world, GameObject& walker, const char* name, float side, Color color) {
  GameObject* arm = world.CreateGameObject(name, &walker.transform());
  arm->transform().SetLocalPosition({side * 0.65f, 0.45f, 0});
  auto* box = arm->AddComponent<engine::BoxCollider>();
  box->SetCenter({0, -0.4f, 0});
  box->SetSize({0.25f, 0.8f, 0.25f});
  // Each arm has a body of its own because BuildWalker lists it, with its collider, as a ragdoll
  // part.
  arm->AddComponent<engine::Rigidbody>();
  Visual(world, *arm, "Visual", engine::Mesh::Primitive(MeshKind::Box), {0, -0.4f, 0}, {0.25f, 0.8f, 0.25f}, color);
  return arm;
}

// Builds the walker together with the two gates on its path, since their x comes from the walker's
// start. The returned pointer lets BuildDemoScene listen for the arrival.
DemoWalker* BuildWalker(engine::World& world, const DemoConfig& c) {
  const DemoConfig::Walker& w = c.walker;
  GameObject* walker = world.CreateGameObject("Walker");
  walker->transform().SetPosition(w.position);
  auto* controller = walker->AddComponent<engine::CharacterController>();
  Visual(world, *walker, "Body", engine::Mesh::Primitive(MeshKind::Capsule), {}, {1, 1, 1}, w.color);
  // A flat disc at the feet: the body is two units tall around its centre, so its lowest point is
  // at -1 and the disc lies at -0.98. The walker keeps a pointer to it below.
  GameObject* mark = Visual(world, *walker, "Ground Mark", engine::Mesh::Primitive(MeshKind::Cylinder), {0, -0.98f, 0},
                            {1.4f, 0.02f, 1.4f}, {0.2f, 0.9f, 0.4f, 1});
  GameObject* left = Arm(world, *walker, "Arm L", -1, w.color);
  GameObject* right = Arm(world, *walker, "Arm R", 1, w.color);

  auto* character = walker->AddComponent<DemoWalker>();
  character->controller = controller;
  character->animator = walker->AddComponent<engine::Animator>(c.walkerAnimator);
  character->groundMark = mark;
  character->bodyState = w.bodyState;
  character->bodyStateValues = w.bodyStateValues;
  character->rank = w.rank;
  character->SetMaxHorizontalValue(w.maxHorizontalValue);
  character->SetSpeedMultiplicator(w.speedMultiplicator);
  // DemoWalker::Move divides by driftEvery, so it must not be zero. With the config's defaults of
  // 1 and 0.5 the push is held for the first half of every second.
  character->drift = w.drift;
  character->driftEvery = w.driftEvery;
  character->driftHold = w.driftHold;
  // The collider is asked for by its base type, which finds the BoxCollider that Arm added. A new
  // kind of arm collider would need no change here.
  for (GameObject* arm : {left, right})
    character->ragdollParts.push_back({arm->GetComponent<engine::Rigidbody>(), arm->GetComponent<engine::Collider>()});

  // The checkpoint: a line across the lane. The arrival: a gate of two posts and a bar.
  const Vector3 lane{w.position.x, 1.5f, 0};
  // Centred at height 1.5 and 3 tall, the gate reaches from 0 to 3. The line drawn below it sits
  // at 1.5 - 1.48 = 0.02 and is 0.04 thick, so it rests on a ground whose top is at 0.
  GameObject* checkpoint = Gate(world, "Checkpoint", {lane.x, lane.y, w.checkpointZ}, {6, 3, 0.4f});
  // The checkpoint is marked by its layer and the arrival gate by its tag. Apart from names,
  // places and sizes nothing else sets the two triggers apart, so keep both marks.
  checkpoint->SetLayer(kCheckpointLayer);
  Visual(world, *checkpoint, "Line", engine::Mesh::Primitive(MeshKind::Box), {0, -1.48f, 0}, {6, 0.04f, 0.4f},
         {1, 0.85f, 0.2f, 1});
  GameObject* arrival = Gate(world, "Arrival Gate", {lane.x, lane.y, w.arrivalZ}, {6, 3, 0.6f});
  arrival->SetTag("Arrival");
  const Color gateColor{0.9f, 0.3f, 0.3f, 1};
  // The posts stand at the two ends of the 6 wide trigger, half a width of 3 to each side of its
  // centre.
  for (float side : {-3.f, 3.f})
    Visual(world, *arrival, "Post", engine::Mesh::Primitive(MeshKind::Box), {side, 0, 0}, {0.3f, 3, 0.3f}, gateColor);
  // The bar is 6.3 wide: the 6 between the post centres plus half a post, 0.15, at each end, so it
  // ends flush with their outer faces.
  Visual(world, *arrival, "Bar", engine::Mesh::Primitive(MeshKind::Box), {0, 1.5f, 0}, {6.3f, 0.3f, 0.3f}, gateColor);
  return character;
}

// Builds one model with a child per skin group and describes each group to the selection
// component. The order of groups in the config becomes the order of selection->skins, so
// selectedSkinType counts in that order.
ZIDIV::Demo::CharacterSkinsSelection* BuildSkins(engine::World& world, const DemoConfig& c) {
  const DemoConfig::Skins& s = c.skins;
  GameObject* model = world.CreateGameObject("Skins Model");
  model->transform().SetPosition(s.position);
  model->transform().SetEulerAngles({0, s.yaw, 0});
  auto* hasSkin = model->AddComponent<ZIDIV::Demo::HasSkin>();
  auto* selection = model->AddComponent<ZIDIV::Demo::CharacterSkinsSelection>();
  // Must be set before the function returns: BuildDemoScene follows this reference to give the
  // skin button its target.
  selection->player = hasSkin;
  selection->selectedSkinType = s.selectedSkinType;
  selection->selectedSkin = s.selectedSkin;
  for (const DemoConfig::SkinGroup& g : s.groups) {
    GameObject* group = world.CreateGameObject(g.name, &model->transform());
    group->AddComponent<engine::Animator>(c.skinAnimator);
    ZIDIV::Demo::CharacterSkinsSelection::Skins skins;
    // A plain pointer into the scene. The group is a child of the model that holds the selection,
    // so they are destroyed together.
    skins.parent = &group->transform();
    skins.hasMultipleSkinnedMeshes = g.multipleSkinnedMeshes;
    // A single-renderer group draws its meshes one at a time in one renderer.
    const std::size_t renderers = g.multipleSkinnedMeshes ? g.skins.size() : 1;
    // Three skins in a group with multiple meshes give three renderers named after the skins. In a
    // single-renderer group they give one renderer called Body, which starts with the first skin,
    // so that group needs at least one.
    for (std::size_t i = 0; i < renderers; ++i) {
      const DemoConfig::Skin& skin = g.skins[i];
      GameObject* look = world.CreateGameObject(g.multipleSkinnedMeshes ? skin.name : "Body", &group->transform());
      look->transform().SetLocalPosition({0, 1, 0});
      auto* renderer = look->AddComponent<engine::SkinnedMeshRenderer>();
      renderer->SetSharedMesh(skin.mesh);
      renderer->SetSharedMaterial(engine::Material::Create(skin.name, skin.color));
    }
    // The first mesh is in the list too, although the renderer already shows it, so that entry 0
    // brings back the starting look.
    if (!g.multipleSkinnedMeshes)
      for (const DemoConfig::Skin& skin : g.skins) skins.meshes.push_back(skin.mesh);
    selection->skins.push_back(std::move(skins));
  }
  return selection;
}

// On a touch screen the help names no key: the skin button does what Space does.
class TouchHint : public engine::Component {
 public:
  // Reads as null once the label is gone, and Update then does nothing.
  engine::Ref<ZIDIV::LanguageClient> text;
  void Update() override {
    ZIDIV::LanguageClient* client = text.get();
    if (!client) return;
    // Asked again on each update, so the words follow a change in touch support while the scene
    // runs.
    const char* key = world().input().touchSupported() ? "demo_help_touch" : "demo_help";
    // Stops here when the right text is already shown, which keeps Refresh to the moments when the
    // key really changes.
    if (client->key == key) return;
    client->key = key;
    client->Refresh();
  }
};

// Both anchors are the same point, so the size is the real size and the position is the distance
// from that point to the widget's centre. The skin button, anchored bottom right at -90, 100 and
// 140 by 70 large, ends 20 units from the right edge and 65 above the bottom.
GameObject* Widget(engine::World& world, GameObject& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* widget = world.CreateGameObject(name, &parent.transform());
  engine::RectTransform& rect = engine::RectTransform::Of(*widget);
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return widget;
}

// The label has no size of its own: its anchors span the parent and the size delta is zero, so it
// fills whatever widget it is put on.
void Label(engine::World& world, GameObject& parent, const std::string& key, float size, Color color) {
  GameObject* object = world.CreateGameObject("Label", &parent.transform());
  engine::RectTransform& rect = engine::RectTransform::Of(*object);
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  auto* label = object->AddComponent<engine::Text>();
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetAlignment(engine::TextAlignment::MiddleCenter);
  // The text covers its whole parent, so it must let presses through to the button behind it.
  label->SetRaycastTarget(false);
  auto* client = object->AddComponent<ZIDIV::LanguageClient>();
  client->key = key;
  // Key and target are both set before Refresh, which needs them to write the words.
  client->txt = label;
  client->Refresh();
}

void BuildUi(engine::World& world, const DemoConfig& c, std::shared_ptr<engine::JoystickData> joystick,
             ZIDIV::Demo::HasSkin& hasSkin) {
  GameObject* ui = world.CreateGameObject("UI");
  // The reference is the size BuildWorld gave the screen, so at that size a pixel in the config is
  // one unit here.
  ui->AddComponent<engine::Canvas>()->SetReferenceResolution({static_cast<float>(c.screenWidth), static_cast<float>(c.screenHeight)});
  GameObject* safe = world.CreateGameObject("SafeArea", &ui->transform());
  // The returned reference is dropped: the call is there to give the new object its RectTransform
  // before SafeArea is added.
  engine::RectTransform::Of(*safe);
  safe->AddComponent<engine::SafeArea>();

  // The stick and the skin button change sides for a left hand.
  const DemoConfig::Joystick& j = c.joystick;
  GameObject* pad = Widget(world, *safe, "Joystick", {0, 0}, j.centre, {j.size, j.size});
  auto* padImage = pad->AddComponent<engine::Image>();
  padImage->SetColor({1, 1, 1, 0.25f});
  padImage->SetSprite("circle");
  pad->AddComponent<LeftHandedMirror>();
  // Anchored to the middle of the pad and made its child, so it moves along when the pad changes
  // sides. Its size is 45 percent of the pad's: 90 for a pad of 200.
  GameObject* knob = Widget(world, *pad, "Knob", {0.5f, 0.5f}, {0, 0}, {j.size * 0.45f, j.size * 0.45f});
  auto* knobImage = knob->AddComponent<engine::Image>();
  knobImage->SetColor({1, 1, 1, 0.8f});
  knobImage->SetSprite("knob");
  // A touch that lands on the knob has to reach the pad, which carries the joystick component.
  knobImage->SetRaycastTarget(false);
  auto* stick = pad->AddComponent<engine::VirtualJoystick>();
  stick->joystickData = std::move(joystick);
  stick->handle = &knob->transform();
  stick->range = j.range;
  stick->deadZone = j.deadZone;
  stick->floating = j.floating;

  // Space picks a whole new look; the button, for touch screens, a new skin of the shown group.
  GameObject* skinButton = Widget(world, *safe, "Skin Button", {1, 0}, {-90, 100}, {140, 70});  // clear of the ad banner
  skinButton->AddComponent<LeftHandedMirror>();
  auto* buttonImage = skinButton->AddComponent<engine::Image>();
  buttonImage->SetColor({0.2f, 0.45f, 0.85f, 0.9f});
  auto* button = skinButton->AddComponent<engine::Button>();
  button->SetTargetGraphic(buttonImage);
  // The listener keeps a checked reference, not the parameter's plain one, so a press after the
  // model is gone does nothing.
  const engine::Ref<ZIDIV::Demo::HasSkin> skin(&hasSkin);
  button->onClick().AddListener([skin] {
    if (skin) skin->SelectRandomSkin();
  });
  Label(world, *skinButton, "demo_skin", 26, Color::white());

  // Hangs from the top centre: 60 tall around -40, it covers 10 to 70 below the edge. A screen
  // width of 540 gives a width of 500, 20 free on each side.
  GameObject* help = Widget(world, *safe, "Help", {0.5f, 1}, {0, -40}, {static_cast<float>(c.screenWidth) - 40, 60});
  Label(world, *help, "demo_help", 20, Color::white());
  // Finds the language client that Label has just put on the child, so the two lines cannot be
  // swapped.
  help->AddComponent<TouchHint>()->text = help->GetComponentInChildren<ZIDIV::LanguageClient>();

  // A child of the canvas itself, not of the safe area, so its origin is the screen's corner and
  // not an inset one.
  GameObject* marker = Widget(world, *ui, "Pointer Marker", {0, 0}, {0, 0}, {c.marker.size, c.marker.size});
  auto* markerImage = marker->AddComponent<engine::Image>();
  markerImage->SetColor(c.marker.color);
  // The marker follows the pointer and would otherwise take the presses meant for the buttons
  // under it.
  markerImage->SetRaycastTarget(false);
  marker->AddComponent<FollowCursor>()->offset = c.marker.offset;
}

// The kit's game hub, as a kit scene holds it: its four hooks bound to the
// entering of the states of the same meaning.
void BuildKit(engine::World& world) {
  auto description = std::make_shared<engine::StateMachineDescription>();
  description->name = "demo kit";
  // The addresses of the four states are handed to the manager and the listeners below. They
  // belong to the description, which the machine component shares and so keeps alive.
  engine::State& menu = description->AddState("Menu");
  engine::State& inGame = description->AddState("InGame");
  engine::State& win = description->AddState("Win");
  engine::State& fail = description->AddState("Fail");
  // A game runs from Menu to InGame and from there to Win or Fail. No listed transition leads back
  // to Menu, which is the starting and the default state.
  description->AddTransition(menu, inGame);
  description->AddTransition(inGame, win);
  description->AddTransition(inGame, fail);
  description->SetStartingState(&menu);
  description->SetDefaultState(&menu);

  GameObject* kit = world.CreateGameObject("Kit");
  auto* manager = kit->AddComponent<ZIDIV::GameManager>();
  auto* machine = kit->AddComponent<engine::StateMachineManager>();
  machine->description = description;
  manager->stateMachineManager = machine;
  manager->MenuTG = &menu;
  manager->InGameTG = &inGame;
  manager->WinScreenTG = &win;
  manager->FailScreenTG = &fail;
  // Bound weakly: a manager that found an earlier one removes itself, and its hooks go quiet.
  const engine::Ref<ZIDIV::GameManager> self(manager);
  // The outer lambda borrows local variables and is used only inside this function. The listener
  // it adds lives on, so that one copies the reference and the hook.
  const auto bind = [&](engine::State& state, void (ZIDIV::GameManager::*hook)()) {
    auto* listener = kit->AddComponent<engine::StateListener>();
    listener->state = &state;
    listener->onStateEntered.AddListener([self, hook] {
      if (self) (self.get()->*hook)();
    });
  };
  bind(inGame, &ZIDIV::GameManager::OnStartGame);
  bind(win, &ZIDIV::GameManager::OnCompleteGameWin);
  bind(fail, &ZIDIV::GameManager::OnCompleteGameFail);
  bind(menu, &ZIDIV::GameManager::OnGameReseted);
}

// Whichever kit manager won (this scene's, or one that survived an earlier
// scene) starts a fresh game: back to its menu first if a game was left going.
void StartKitGame() {
  // Looked up when the delay has run out, not when the scene is built, because the manager made in
  // BuildKit may not be the one that stayed.
  ZIDIV::GameManager* manager = ZIDIV::GameManager::Instance;
  if (!manager) return;
  engine::StateMachineManager* machine = manager->stateMachineManager.get();
  // InGame can be reached only from Menu among the listed transitions. A manager left in Win, for
  // example, is first reset and then started; one already in Menu starts straight away.
  if (machine && machine->currentState() != manager->MenuTG) manager->ResetGame(true);
  manager->StartGame();
}

}  // namespace

// The config is loaded before any object is made, so a file that fails to load leaves the world as
// it was. Warnings are only logged and the scene is still built.
void BuildDemoScene(engine::World& world) {
  const DemoConfig config = DemoConfig::Load(world.app().contentPath() / "demo.json");
  for (const std::string& warning : config.warnings) engine::Log::Warning(warning);
  BuildDemoScene(world, config);
}

void BuildDemoScene(engine::World& world, const DemoConfig& config) {
  // Lives until the function returns, so every object and listener made below falls inside it.
  engine::World::ConstructionScope scope(world);
  BuildWorld(world, config);
  // Created here because two builders need it: the player's controller reads it and the on-screen
  // stick is given the same pointer.
  auto joystick = std::make_shared<engine::JoystickData>();
  joystick->name = "Demo Joystick";
  BuildMainCamera(world, config);
  GameObject* player = BuildPlayer(world, config, joystick);
  BuildFollowCamera(world, config, *player);
  DemoWalker* walker = BuildWalker(world, config);
  ZIDIV::Demo::CharacterSkinsSelection* skins = BuildSkins(world, config);
  BuildUi(world, config, joystick, *skins->player);
  BuildKit(world);

  // Captures nothing and finds the manager when the walker arrives. With no manager at that moment
  // the arrival passes without effect.
  walker->onArrived.AddListener([] {
    if (ZIDIV::GameManager* manager = ZIDIV::GameManager::Instance) manager->EndGame(true);
  });
  GameObject* director = world.CreateGameObject("Demo Start");
  // The wait, 1 by default, begins after the walker, UI and kit exist, so the started game finds
  // them in place.
  engine::Tweens::DelayedCall(*director, config.kitStartDelay, [] { StartKitGame(); }, false);
}
