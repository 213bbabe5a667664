/*
 * Builds the game's flow in code, so that tests can drive it with taps and frames. The constructor
 * makes the levels, the states and a machine that outlives scenes, and registers a builder for the
 * scene; StartAt() then loads a level, which runs that builder, and waits for the menu.
 * Controller, windows and arena share one machine description, so a tap or an arena event ends up
 * as a transition in it. Assets belong to the fixture and last across loads, while scene objects
 * are built anew.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "flow/game/GameController.h"
#include "flow/game/GameLevelInfo.h"
#include "flow/game/InGameStateBehaviour.h"
#include "flow/game/LevelHelper.h"
#include "flow/game/LoseStateBehaviour.h"
#include "flow/game/MenuStateBehaviour.h"
#include "flow/game/ShopStateBehaviour.h"
#include "flow/game/SkeletonGameUI.h"
#include "flow/game/WinStateBehaviour.h"
#include "flow/windows/EndGameWindow.h"
#include "flow/windows/GameWindowDirectory.h"
#include "flow/windows/OptionsWindow.h"
#include "flow/windows/ShopWindow.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/packages/databank/IntData.h"
#include "platform/packages/fsm/StateListener.h"
#include "platform/packages/fsm/StateMachine.h"
#include "platform/packages/fsm/StateMachineDescription.h"
#include "platform/packages/fsm/StateMachineManager.h"
#include "platform/packages/levels/LevelCollection.h"
#include "platform/packages/levels/LevelLoading.h"
#include "platform/packages/windows/TouchArea.h"
#include "platform/packages/windows/UiGallery.h"
#include "platform/packages/windows/WindowManager.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/support/SceneFixture.h"

namespace flow_testing {

// Stands in for the combat: the level's win and the weapon's death as bound
// events, and the in-game hooks that state listeners call.
struct ArenaStandIn : engine::Component {
  engine::BoundEvent<> OnWin;
  engine::BoundEvent<> onPlayerDeath;
  // The counts belong to one arena, so they start from zero in each newly built scene.
  int inGameEnters = 0;
  int inGameExits = 0;
  void OnInGameEnter() { ++inGameEnters; }
  void OnInGameExit() { ++inGameExits; }
};

// Screen places (pixels on the 540 x 960 screen) of what the tests press.
inline constexpr engine::Rect kShopButton{20, 860, 100, 60};
// A corner and a size: this one spans x 420 to 520 and y 860 to 920, so a tap on it lands at (470,
// 890).
inline constexpr engine::Rect kOptionsButton{420, 860, 100, 60};
inline constexpr engine::Rect kOtherArea{0, 0, 100, 100};
inline constexpr engine::Rect kResultButton{170, 200, 200, 80};
inline constexpr engine::Rect kCloseButton{440, 760, 80, 60};
inline constexpr engine::Rect kSoundToggle{100, 500, 120, 60};
inline constexpr engine::Rect kMusicToggle{320, 500, 120, 60};
// The centre of the screen, outside all the rectangles above, so on the menu it meets only the
// full-screen touch area.
inline constexpr engine::Vector2 kMiddle{270, 480};

// The game's flow: a state machine that survives scene loads, over a
// scene "Arena" with the four windows, the UI nodes
// "Menu" (holding "MenuTouchArea", a second touch area and the shop and
// options buttons), "GameplayLayer" and "WalletLayer", the controller and
// its state machine, and a stand-in for the combat. Three levels load it:
// two in the collection (rewards 100 and 250) and one outside it (60).
class GameFlowScene : public testing_support::SceneFixture {
 protected:
  GameFlowScene() {
    // Has to come first, as the machine below is given the description made here.
    BuildAssets();
    // The machine outlives the scenes: it waits in idle while a level loads.
    engine::GameObject* machine = Make("GameStateMachine");
    world().DontDestroyOnLoad(machine);
    machine->AddComponent<engine::StateMachineManager>()->description = description_;
    // Runs at each load of "Arena", not now. It captures the fixture, which therefore has to
    // outlive the world's last load.
    world().service<engine::SceneManager>().Register("Arena", [this](engine::World&) { BuildScene(); });
  }

  // The first load, as the splash screen makes it.
  void StartAt(const std::shared_ptr<GameLevelInfo>& level) {
    world().service<engine::LevelLoading>().Load(level);
    WaitForState("Menu");
  }

  // Waits for the state and then for the loader, since the state can be reached while a load is
  // still going on. Each wait is bounded by maxFrames and neither reports a timeout, so a test
  // that depends on the state should check stateName() afterwards.
  void WaitForState(const std::string& name, int maxFrames = 120) {
    for (int i = 0; i < maxFrames && stateName() != name; ++i) Step();
    for (int i = 0; i < maxFrames && world().service<engine::LevelLoading>().loading(); ++i) Step();
  }

  // "(none)" covers both a description that no machine is running yet and a machine with no
  // current state.
  std::string stateName() const {
    engine::StateMachine* machine = description_->runningMachine();
    engine::State* state = machine ? machine->currentState() : nullptr;
    return state ? state->name() : std::string("(none)");
  }

  // Press and release each get a frame of their own, so the UI sees both changes. The pointer
  // moves first so that the press already lands on the target.
  void Tap(engine::Vector2 at) {
    input().MovePointer(at);
    input().PressPointer();
    Step();
    input().ReleasePointer();
    Step();
  }
  void Tap(engine::Rect rect) { Tap(rect.center()); }
  void BackKey() {
    input().TapKey(engine::Key::Escape);
    Step();
  }
  // Long enough for any window fade.
  void Settle() { StepSeconds(0.5f); }

  // Passing true includes inactive objects, which the windows are until they open. Without a name
  // the first object of the type is returned, and null if there is none.
  template <class T>
  T* Find(const std::string& objectName = {}) {
    for (T* found : world().FindObjectsOfType<T>(true))
      if (objectName.empty() || found->name() == objectName) return found;
    return nullptr;
  }
  GameController* controller() { return Find<GameController>(); }
  ArenaStandIn* arena() { return Find<ArenaStandIn>(); }
  // The win and lose windows have the same type, so only the object's name tells them apart.
  EndGameWindow* winWindow() { return Find<EndGameWindow>("WinScreen"); }
  EndGameWindow* loseWindow() { return Find<EndGameWindow>("LoseScreen"); }
  ShopWindow* shopWindow() { return Find<ShopWindow>(); }
  OptionsWindow* optionsWindow() { return Find<OptionsWindow>(); }
  // Also false when there is no UI yet or no node with that id, so a false alone does not prove
  // that the node exists.
  bool NodeShown(const std::string& id) {
    engine::GameUI* ui = engine::GameUI::Instance(world());
    engine::UiNode* node = ui ? ui->FindNode(id) : nullptr;
    return node && node->gameObject().activeInHierarchy();
  }
  // A borrowed pointer for comparing with level1_, level2_ or stray_; the loader and the fixture
  // hold the ownership.
  const engine::LevelDescription* currentLevel() {
    return world().service<engine::LevelLoading>().currentLevel().get();
  }
  std::vector<std::string> PlayedClips() {
    std::vector<std::string> names;
    for (const engine::PlayedSound& s : world().service<engine::AudioSystem>().recording()->played())
      names.push_back(s.clip);
    return names;
  }

  std::shared_ptr<engine::StateMachineDescription> description_;
  // The state pointers lead into description_, which holds the states, so they are good for as
  // long as it is.
  engine::State* idle_ = nullptr;
  engine::State* menu_ = nullptr;
  engine::State* inGame_ = nullptr;
  engine::State* win_ = nullptr;
  engine::State* lose_ = nullptr;
  engine::State* shop_ = nullptr;
  std::shared_ptr<engine::IntData> money_;
  std::shared_ptr<engine::IntData> menuLevelIndex_;
  std::shared_ptr<engine::IntData> winLevelIndex_;
  std::shared_ptr<engine::LevelCollection> collection_;
  std::shared_ptr<GameLevelInfo> level1_;
  std::shared_ptr<GameLevelInfo> level2_;
  std::shared_ptr<GameLevelInfo> stray_;
  std::shared_ptr<engine::AudioClip> toggleSound_;
  // Goes up once per load, which lets a test tell a reload from a mere change of state.
  int scenesBuilt_ = 0;
  int menuEnters_ = 0;

 private:
  // The levels share one scene and differ only in name and reward, so a test has to look at the
  // level description to tell which is loaded.
  static std::shared_ptr<GameLevelInfo> Level(const std::string& name, int reward) {
    auto level = std::make_shared<GameLevelInfo>();
    level->name = name;
    level->sceneName = "Arena";
    level->m_coinsReward = reward;
    return level;
  }

  void BuildAssets() {
    level1_ = Level("Level1", 100);
    level2_ = Level("Level2", 250);
    stray_ = Level("Stray", 60);
    collection_ = std::make_shared<engine::LevelCollection>();
    collection_->name = "AllLevels";
    // stray_ is left out on purpose of the collection, to give the behaviours that search it a
    // level they cannot find there.
    collection_->levels = {level1_, level2_};
    money_ = std::make_shared<engine::IntData>();
    money_->SetValue(100);
    menuLevelIndex_ = std::make_shared<engine::IntData>();
    // No valid level index, so a test can see whether the menu has written to it.
    menuLevelIndex_->SetValue(-7);
    winLevelIndex_ = std::make_shared<engine::IntData>();
    // 441 silent samples in one channel at 44100 Hz, which is 10 ms. Only the name "toggle"
    // matters, as PlayedClips() lists it.
    toggleSound_ = engine::AudioClip::Create("toggle", std::vector<float>(441, 0.f), 1, 44100);

    description_ = std::make_shared<engine::StateMachineDescription>();
    description_->name = "Game";
    idle_ = &description_->AddState("Idle");
    menu_ = &description_->AddState("Menu");
    inGame_ = &description_->AddState("InGame");
    win_ = &description_->AddState("Win");
    lose_ = &description_->AddState("Lose");
    shop_ = &description_->AddState("Shop");
    // Idle both starts the machine and serves as its default, so play waits there until the menu
    // is asked for.
    description_->SetStartingState(idle_);
    description_->SetDefaultState(idle_);
    // Menu can be reached from every other state, and the game only from the menu. A new try after
    // a win or a loss therefore passes through the menu, and the shop leads nowhere else.
    for (engine::State* from : {idle_, inGame_, win_, lose_, shop_}) description_->AddTransition(*from, *menu_);
    description_->AddTransition(*menu_, *inGame_);
    description_->AddTransition(*menu_, *shop_);
    description_->AddTransition(*inGame_, *win_);
    description_->AddTransition(*inGame_, *lose_);

    auto& menu = menu_->AddBehaviour<MenuStateBehaviour>();
    menu.m_nextState = inGame_;
    menu.m_currentLevelIndex = menuLevelIndex_;
    menu.m_allLevels = collection_;
    // Lives on the description and not in the scene, so the count runs on across loads and
    // includes the first entry.
    menu_->onEntered.AddListener([this] { ++menuEnters_; });
    inGame_->AddBehaviour<InGameStateBehaviour>();
    auto& win = win_->AddBehaviour<WinStateBehaviour>();
    win.m_allLevels = collection_;
    win.m_currentLevelScriptableData = winLevelIndex_;
    win.m_moneyAmountScriptableData = money_;
    lose_->AddBehaviour<LoseStateBehaviour>();
    shop_->AddBehaviour<ShopStateBehaviour>().m_mainMenuState = menu_;
  }

  // With anchors and pivot at the lower left corner, the position is an offset from the parent's
  // corner. It equals screen pixels only under a parent that starts at (0, 0), as the menu and the
  // windows do.
  engine::GameObject* Rect(const std::string& name, engine::Transform& parent, engine::Rect pixels) {
    engine::GameObject* go = world().CreateGameObject(name, &parent);
    engine::RectTransform& rect = engine::RectTransform::Of(*go);
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta(pixels.size());
    rect.SetAnchoredPosition(pixels.min());
    return go;
  }
  engine::Button* MakeButton(const std::string& name, engine::Transform& parent, engine::Rect pixels) {
    engine::GameObject* go = Rect(name, parent, pixels);
    auto* image = go->AddComponent<engine::Image>();
    auto* button = go->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    return button;
  }
  // A window filling the 540 x 960 screen from its corner, so the button and toggle places above
  // can be used for its children unchanged.
  template <class T>
  T* MakeScreen(const std::string& name, engine::Transform& parent) {
    engine::GameObject* go = Rect(name, parent, {0, 0, 540, 960});
    go->AddComponent<engine::Image>();
    return go->template AddComponent<T>();
  }

  void BuildScene() {
    ++scenesBuilt_;
    engine::GameObject* systems = world().CreateGameObject("Systems");
    auto* controller = systems->AddComponent<GameController>();
    // The controller gets the same description and states as the machine that outlived the load,
    // so its requests reach that machine.
    controller->m_stateMachineDescription = description_;
    controller->m_idleState = idle_;
    controller->m_menuState = menu_;
    controller->m_shopState = shop_;
    systems->AddComponent<LevelHelper>();

    auto* arena = world().CreateGameObject("Arena")->AddComponent<ArenaStandIn>();
    // The listeners copy the shared pointer and the state pointers instead of capturing the
    // fixture, so the description stays alive for as long as the arena's events can be raised.
    auto description = description_;
    engine::State* winState = win_;
    engine::State* loseState = lose_;
    arena->OnWin.AddListener([description, winState] { description->RequestTransition(winState); });
    arena->onPlayerDeath.AddListener([description, loseState] { description->RequestTransition(loseState); });
    // Links the machine back to the arena: entering and leaving InGame calls the two counting
    // hooks. The listener sits on the arena's own object, so the captured pointer lasts as long as
    // it does.
    auto* listener = arena->gameObject().AddComponent<engine::StateListener>();
    listener->state = inGame_;
    listener->onStateEntered.AddListener([arena] { arena->OnInGameEnter(); });
    listener->onStateExited.AddListener([arena] { arena->OnInGameExit(); });

    engine::GameObject* canvas = world().CreateGameObject("UI");
    canvas->AddComponent<engine::Canvas>();
    auto* ui = canvas->AddComponent<SkeletonGameUI>();
    canvas->AddComponent<GameWindowDirectory>();
    engine::Transform& root = canvas->transform();

    engine::GameObject* wallet = Rect("WalletLayer", root, {0, 900, 200, 60});
    wallet->AddComponent<engine::UiNode>();
    engine::GameObject* gameplay = Rect("GameplayLayer", root, {0, 0, 10, 10});
    gameplay->AddComponent<engine::UiNode>();
    // Starts hidden, unlike the wallet, so NodeShown("GameplayLayer") turns true only once
    // something has shown it.
    gameplay->SetActive(false);

    engine::GameObject* menu = Rect("Menu", root, {0, 0, 540, 960});
    menu->AddComponent<engine::UiNode>();
    // Covers the whole menu and is added before the other area and the buttons, which overlap it
    // and have to receive their own taps. Keep that order.
    engine::GameObject* area = Rect("MenuTouchArea", menu->transform(), {0, 0, 540, 960});
    // Alpha 0 keeps it invisible while the touch area still has an image of full size.
    area->AddComponent<engine::Image>()->SetColor(engine::Color::white().WithAlpha(0.f));
    area->AddComponent<engine::TouchArea>();
    engine::GameObject* other = Rect("OtherArea", menu->transform(), kOtherArea);
    other->AddComponent<engine::Image>();
    other->AddComponent<engine::TouchArea>();
    // Checked again at the click, so a button pressed after the controller has gone does nothing.
    engine::Ref<GameController> controllerRef(controller);
    MakeButton("ShopButton", menu->transform(), kShopButton)->onClick().AddListener([controllerRef] {
      if (controllerRef) controllerRef->OpenShop("MainMenu");
    });
    MakeButton("OptionsButton", menu->transform(), kOptionsButton)->onClick().AddListener([ui] {
      ui->OptionsButtonClicked();
    });
    // Built hidden, so seeing it shows that the flow has reached the menu and not merely that the
    // scene was loaded.
    menu->SetActive(false);

    BuildResultWindow("WinScreen", root);
    BuildResultWindow("LoseScreen", root);
    BuildShop(root);
    BuildOptions(root);
  }

  // Builds the win and the lose window alike. The id becomes the object's name, which winWindow()
  // and loseWindow() search for, so it must match theirs.
  void BuildResultWindow(const std::string& id, engine::Transform& root) {
    auto* window = MakeScreen<EndGameWindow>(id, root);
    window->m_endGameButton = MakeButton("Button", window->transform(), kResultButton);
    engine::GameObject* group = Rect("Rewards", window->transform(), {170, 400, 200, 60});
    window->m_rewardsParent = group;
    window->m_rewardsLabel = Rect("Label", group->transform(), {170, 400, 200, 60})->AddComponent<engine::Text>();
    // Switched off last, once the button and the rewards are wired; the shop and options windows
    // follow the same order.
    window->gameObject().SetActive(false);
  }

  void BuildShop(engine::Transform& root) {
    auto* window = MakeScreen<ShopWindow>("ShopWindow", root);
    engine::GameObject* gallery = Rect("Gallery", window->transform(), {0, 300, 540, 300});
    window->m_uiGallery = gallery->AddComponent<engine::UiGallery>();
    window->m_uiGallery->items = {{"fuel", "Fuel", 200, "fuel"}, {"armor", "Armor", 350, "armor"}};
    // Hidden separately from its window, so opening the window is not enough to show the gallery.
    gallery->SetActive(false);
    engine::Ref<ShopWindow> ref(window);
    // Closes through the window's own Close() as a user's act, instead of just hiding the object.
    MakeButton("CloseButton", window->transform(), kCloseButton)->onClick().AddListener([ref] {
      if (ref) ref->Close(engine::WindowCloseMode::UserControlled, true);
    });
    window->gameObject().SetActive(false);
  }

  void BuildOptions(engine::Transform& root) {
    auto* window = MakeScreen<OptionsWindow>("OptionsWindow", root);
    engine::Transform& t = window->transform();
    window->m_soundToggle = Rect("SoundToggle", t, kSoundToggle)->AddComponent<engine::Toggle>();
    window->m_soundToggle->gameObject().AddComponent<engine::Image>();
    // The on and off images are bare objects of one pixel: a test can only ask which of each pair
    // is active, and they stay clear of the toggles' places.
    window->m_soundOnImage = Rect("SoundOn", t, {0, 0, 1, 1});
    window->m_soundOffImage = Rect("SoundOff", t, {0, 0, 1, 1});
    window->m_musicToggle = Rect("MusicToggle", t, kMusicToggle)->AddComponent<engine::Toggle>();
    window->m_musicToggle->gameObject().AddComponent<engine::Image>();
    window->m_musicOnImage = Rect("MusicOn", t, {0, 0, 1, 1});
    window->m_musicOffImage = Rect("MusicOff", t, {0, 0, 1, 1});
    // The fixture's clip, so a test can find "toggle" among the played sounds after pressing
    // either switch.
    window->m_toggleClickedSound = toggleSound_;
    window->gameObject().SetActive(false);
  }
};

}  // namespace flow_testing
