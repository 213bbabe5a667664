/*
 * Holds the game's flow together: its states, the user interface, and the links between them and
 * the combat. MakeFlowAssets creates the state machine's description and the level list, which
 * BuildFlow then binds to the objects of a game scene and StartFlow hands to a machine that
 * survives scene loads. Control goes round through that machine: a button, a won level or the
 * player's death requests a transition, and listeners on the states call the hooks of weapon,
 * zombies and analytics. The shared money value joins the balance label, the shop and the win
 * reward. The FlowAssets must be made before any of the others can use them.
 */
#include "app/scenes/GameFlow.h"
#include "app/scenes/LevelLabel.h"

#include <algorithm>
#include <cstdio>

#include "app/scenes/DemoScene.h"
#include "app/scenes/GamePresentation.h"
#include "app/scenes/KitShowcase.h"
#include "app/scenes/UiBuild.h"
#include "app/scenes/WeaponArming.h"
#include "combat/levels/Level.h"
#include "combat/levels/LevelManager.h"
#include "combat/weapon/Weapon.h"
#include "combat/zombies/Enemy.h"
#include "flow/ads/AdsManager.h"
#include "flow/analytics/EventsManager.h"
#include "flow/game/GameController.h"
#include "flow/game/GameLevelInfo.h"
#include "flow/game/InGameStateBehaviour.h"
#include "flow/game/LevelHelper.h"
#include "flow/game/LoseStateBehaviour.h"
#include "flow/game/MenuStateBehaviour.h"
#include "flow/game/PauseGameHelper.h"
#include "flow/game/ShopStateBehaviour.h"
#include "flow/game/SkeletonGameUI.h"
#include "flow/game/WinStateBehaviour.h"
#include "flow/money/UpgradesManager.h"
#include "flow/money/WeaponUpgrade.h"
#include "flow/splash/DefaultFrameRate.h"
#include "flow/splash/DefaultLoadingScreen.h"
#include "flow/splash/SplashScreenController.h"
#include "flow/windows/EndGameWindow.h"
#include "flow/windows/GameWindowDirectory.h"
#include "flow/windows/OptionsWindow.h"
#include "flow/windows/ShopWindow.h"
#include "kit/localization/LanguageClient.h"
#include "kit/localization/LanguageManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/packages/databank/IntData.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/packages/fsm/State.h"
#include "platform/packages/fsm/StateListener.h"
#include "platform/packages/fsm/StateMachineDescription.h"
#include "platform/packages/fsm/StateMachineManager.h"
#include "platform/packages/levels/LevelCollection.h"
#include "platform/packages/levels/LevelLoading.h"
#include "platform/packages/windows/WindowManager.h"
#include "platform/packages/windows/TouchArea.h"
#include "platform/packages/windows/UiGallery.h"
#include "platform/packages/windows/UiNode.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Ref;

// Not fully opaque, so a window's panel lets a little of the dimmed arena through.
const Color kInk{0.1f, 0.1f, 0.12f, 0.88f};
const Color kGo{0.22f, 0.7f, 0.36f, 1};
const Color kStop{0.85f, 0.3f, 0.22f, 1};
const Color kPlain{0.3f, 0.36f, 0.5f, 1};
const Color kGold{1.f, 0.84f, 0.3f, 1};

// Shows the money balance: it follows the data value the displays observe.
class BalanceLabel : public engine::Behaviour {
 public:
  // Both this and the label must be set before the component is enabled, since OnEnable uses them
  // at once.
  std::shared_ptr<engine::IntData> money;
  engine::Text* label = nullptr;
  // Shows the present balance first and then follows changes, so the label is right even if no
  // payment comes after it appears.
  void OnEnable() override {
    Show(money->value());
    watch_ = money->changed.SubscribeScoped([this](const int& value) { Show(value); });
  }
  // A hidden label stops listening. What it misses is made up by the next OnEnable, which reads
  // the value afresh.
  void OnDisable() override { watch_.Reset(); }

 private:
  void Show(int value) {
    // Made on the first call, because the label is assigned only after the component exists. Later
    // calls reuse it and change just the argument.
    if (!client) client = uibuild::Localise(*label, "hud_balance");
    shown_[0] = std::to_string(value);
    client->SetArguments(shown_);
  }
  ZIDIV::LanguageClient* client = nullptr;
  std::vector<std::string> shown_ = std::vector<std::string>(1);  // kept: each payout reuses it
  engine::ScopedSubscription watch_;
};

// Keeps the words around a preference label's value in the player's
// language: the row's text before and after its "{0}".
class PrefLabelWords : public engine::Behaviour {
 public:
  // The label whose number is drawn between the two pieces of text. If it is gone, Apply does
  // nothing.
  Ref<LevelLabel> link;
  std::string key;

  // Splits the translated text at its marker: "Level {0}!" gives "Level " before the number and
  // "!" after it. A text without the marker goes whole into the first part and leaves the second
  // empty.
  void Apply() {
    LevelLabel* target = link.get();
    if (!target) return;
    const std::string pattern = ZIDIV::LanguageManager::GetText(key);
    const std::size_t at = pattern.find("{0}");
    target->before = pattern.substr(0, at);
    target->after = at == std::string::npos ? std::string() : pattern.substr(at + 3);  // shown with its next update
  }
  // Only subscribes to later language changes. The words for the current language have to be put
  // in by a direct call to Apply, as BuildFlow does.
  void Awake() override {
    watch_ = ZIDIV::LanguageManager::OnLanguageChanged.SubscribeScoped([this] { Apply(); }, this);
  }
  // Released on destroy and not on disable, so a label that is hidden during a language change
  // still gets its new words.
  void OnDestroy() override { watch_.Reset(); }

 private:
  engine::ScopedSubscription watch_;
};

// The combat's hooks bound to the game's states. The level and its zombies
// are made at run time by the level manager, so they are looked up when a
// state is entered, not when the scene is built.
class FlowBindings : public engine::Behaviour {
 public:
  // Weapon, levels, events and config are used without a check when InGame is entered, so
  // BuildFlow fills them in before it adds the listeners.
  Ref<Weapon> weapon;
  Ref<LevelManager> levels;
  Ref<EventsManager> events;
  std::shared_ptr<engine::StateMachineDescription> machine;
  engine::State* win = nullptr;
  const GameConfig* config = nullptr;

  // Arms the weapon from the config and the saved preferences before its own hook runs, so the
  // hook already works with the bought upgrades. The level follows if there is one, and the
  // analytics event comes last.
  void OnInGameEnter() {
    arming::Arm(*weapon, *config, world().prefs());
    weapon->OnInGameEnter();
    if (ZIDIV::Level* level = levels->currentLevelInstance) {
      // Remembers which level already carries the win listener. Entering InGame again with the
      // same level adds no second one, while a newly made level gets its own.
      if (level != bound_.get()) {
        bound_ = level;
        // The listener copies the machine and the state and does not capture this component, so it
        // stays valid whatever happens to the bindings.
        auto description = machine;
        engine::State* winState = win;
        level->OnWin.AddListener([description, winState] { description->RequestTransition(winState); });
      }
      level->OnInGameEnter();
    }
    events->OnInGameEnter();
  }
  // Sized with the scene, so the frame that ends a level gathers its zombies without allocating.
  void Awake() override { enemies_.reserve(GameConfig::kMaxZombiesInLevel); }
  void OnInGameExit() {
    weapon->OnInGameExit();
    // Fills the reserved list with the zombies present at this moment; each one is then told that
    // the game state has ended.
    world().FindObjectsOfType(enemies_);
    for (Enemy* enemy : enemies_) enemy->OnInGameExit();
    // Clearing drops the pointers, which may not outlive the level, but keeps the vector's
    // capacity for the next one.
    enemies_.clear();
  }

 private:
  Ref<ZIDIV::Level> bound_;
  std::vector<Enemy*> enemies_;
};

// Draws the loading mask as a closing iris: four dark panels around a hole
// whose size follows the mask's scale (5 is wide open, 0 is shut).
class IrisCurtain : public engine::Behaviour {
 public:
  // Only the scale of this transform is read, its x part. The panels are in the order top, bottom,
  // left, right, and all of them must be set before the first LateUpdate.
  engine::Transform* mask = nullptr;
  engine::RectTransform* panels[4] = {};
  // Edge length of the square hole at mask scale 1, on the reference phone. A scale of 5 makes it
  // 1300 and a scale of 0 closes it.
  float holeAtScaleOne = 260.f;

  void LateUpdate() override {
    const float w = static_cast<float>(world().screen().width()), h = static_cast<float>(world().screen().height());
    // The hole is sized for the reference phone and grows with the screen.
    const float screenScale = std::min(w / uibuild::kReference.x, h / uibuild::kReference.y);
    // Half the hole's edge, measured out from the screen's centre. With 130 on a 540 by 960 screen
    // the hole runs from 140 to 400 across and from 350 to 610 up, so the top and bottom panels
    // are 350 high and the side panels 140 wide.
    const float half = 0.5f * holeAtScaleOne * screenScale * mask->localScale().x;
    const float cx = 0.5f * w, cy = 0.5f * h;
    const float left = cx - half, right = cx + half, bottom = cy - half, top = cy + half;
    // An open hole is larger than the screen. With a half edge of 650 on a screen 960 high its top
    // lies at 1130, and the height of -170 has to become 0, not a negative size.
    Place(panels[0], {0, top, w, std::max(0.f, h - top)});
    Place(panels[1], {0, 0, w, std::max(0.f, bottom)});
    // The side panels fill only the strip between the top and bottom ones, so no two panels
    // overlap. When the hole is shut the strip has no height and the other two meet in the middle.
    Place(panels[2], {0, bottom, std::max(0.f, left), top - bottom});
    Place(panels[3], {right, bottom, std::max(0.f, w - right), top - bottom});
  }

 private:
  // Uses the rectangle's lower left corner as the position, so it relies on panels that are
  // anchored and pivoted there.
  static void Place(engine::RectTransform* panel, Rect r) {
    panel->SetSizeDelta(r.size());
    panel->SetAnchoredPosition(r.min());
  }
};

// Adds one listener component per call, on the object given, so the binding ends with that object.
// An empty function is skipped, which is how a caller asks for the entry or the exit alone.
void Listen(GameObject& on, engine::State* state, std::function<void()> entered, std::function<void()> exited = {}) {
  auto* listener = on.AddComponent<engine::StateListener>();
  listener->state = state;
  if (entered) listener->onStateEntered.AddListener(std::move(entered));
  if (exited) listener->onStateExited.AddListener(std::move(exited));
}

// A window: a dim backdrop over the whole screen that takes the presses, and
// its panel and title in a reference frame centred in the safe area.
template <class T>
struct WindowParts {
  T* window;
  // The place for a window's own widgets, in reference coordinates. The backdrop lies outside it
  // and covers the whole screen.
  engine::Transform& frame;
};

// The title's place follows from the panel: 90 tall, starting 130 below the panel's top. The
// default panel ends at 730, so its title covers 600 to 690. The window is returned still active,
// so that callers can finish it and then hide it.
template <class T>
WindowParts<T> Screen(const std::string& id, engine::Transform& root, const std::string& titleKey, Color titleColor,
                      Rect panel = {50, 250, 440, 480}) {
  GameObject* go = uibuild::Stretch(id, root);
  go->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.55f});  // dims the arena and takes the presses
  auto* window = go->AddComponent<T>();
  engine::Transform& frame = uibuild::Frame(uibuild::SafeArea(go->transform()));
  uibuild::Panel("Panel", frame, panel, kInk, "rounded");
  uibuild::LocalLabel("Title", frame, {panel.x, panel.yMax() - 130, panel.width, 90}, titleKey, 44, titleColor);
  return {window, frame};
}

// Both results use the same window type. Only the win gets a reward row; the lose window leaves
// those fields unset and shows a hint in that place.
void BuildResultWindows(engine::Transform& root) {
  auto [win, winFrame] = Screen<EndGameWindow>("WinScreen", root, "win_title", kGold);
  // Coin and amount share this parent, so the window can treat the reward as one thing.
  GameObject* rewards = uibuild::Rect("Rewards", winFrame, {120, 430, 300, 110});
  uibuild::Panel("Coin", rewards->transform(), {20, 25, 60, 60}, kGold, "coin");
  win->m_rewardsParent = rewards;
  win->m_rewardsLabel = uibuild::Label("Reward", rewards->transform(), {90, 0, 210, 110}, "+100", 56, kGold,
                                       engine::TextAlignment::MiddleLeft);
  win->m_endGameButton = uibuild::Button("NextButton", winFrame, {140, 300, 260, 90}, "next", kGo);
  win->gameObject().SetActive(false);

  auto [lose, loseFrame] = Screen<EndGameWindow>("LoseScreen", root, "lose_title", kStop);
  uibuild::LocalLabel("Hint", loseFrame, {70, 450, 400, 100}, "lose_hint", 30);
  lose->m_endGameButton = uibuild::Button("RetryButton", loseFrame, {140, 300, 260, 90}, "retry", kStop);
  lose->gameObject().SetActive(false);
}

// One card of the shop: the upgrade's name, its level, what it does, and a buy button with its price.
struct ShopCard {
  // The card only points at widgets that belong to the scene. A copy of it therefore refers to the
  // same button and labels, which BuildShop makes use of when it hands cards on.
  ZIDIV::LanguageClient* level = nullptr;
  ZIDIV::LanguageClient* effect = nullptr;
  engine::Text* price = nullptr;
  // A dark sheet over the whole buy button. The seller is given it as its lock screen.
  GameObject* lock = nullptr;
  engine::Button* buy = nullptr;
};

// Builds the widgets without any numbers. The text keys given to level and effect are only the
// first ones: ShopCards sets key and arguments when it refreshes. The id names both the frame and
// the button, as in FireRateCard and FireRateButton.
ShopCard MakeShopCard(engine::Transform& parent, const std::string& id, const std::string& titleKey, float y) {
  ShopCard card;
  GameObject* frame = uibuild::Rect(id + "Card", parent, {45, y, 450, 150});
  engine::Transform& t = frame->transform();
  uibuild::Panel("Back", t, {0, 0, 450, 150}, {0.2f, 0.22f, 0.28f, 1}, "rounded");
  uibuild::LocalLabel("Name", t, {18, 100, 270, 42}, titleKey, 30, Color::white(), engine::TextAlignment::MiddleLeft);
  card.level = uibuild::Localise(
      *uibuild::Label("Level", t, {18, 64, 270, 34}, "", 22, kGold, engine::TextAlignment::MiddleLeft), "shop_level_open");
  card.effect = uibuild::Localise(*uibuild::Label("Effect", t, {18, 14, 276, 46}, "", 19, {0.85f, 0.88f, 0.92f, 1},
                                                  engine::TextAlignment::MiddleLeft),
                                  "shop_fuel_effect");
  card.buy = uibuild::Button(id + "Button", t, {302, 20, 134, 110}, "", kGo);
  engine::Transform& b = card.buy->transform();
  uibuild::LocalLabel("Buy", b, {0, 58, 134, 44}, "shop_buy", 23);
  uibuild::Panel("Coin", b, {14, 16, 30, 30}, kGold, "coin");
  card.price = uibuild::Label("Price", b, {48, 8, 82, 46}, "", 26, kGold, engine::TextAlignment::MiddleLeft);
  // Added after the words, coin and price, so that it is drawn over them.
  card.lock = &uibuild::Panel("Lock", b, {0, 0, 134, 110}, {0, 0, 0, 0.6f}, "rounded")->gameObject();
  return card;
}

// Rounds for display only: 2.46 becomes "2.5". The buffer's size is passed along, so a number too
// long for it is cut short and still ends properly.
std::string OneDecimal(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

// The shop's cards as they stand: right the moment the window opens, after
// each purchase, and whenever the balance changes.
class ShopCards : public engine::Behaviour {
 public:
  // Must be set before the shop is first opened. The sellers further down are different: each may
  // be missing, and Refresh then leaves that card alone.
  std::shared_ptr<engine::IntData> money;
  const GameConfig* config = nullptr;
  Ref<UpgradesManager> fuel;
  Ref<WeaponUpgrade> fireRate, armour;
  ShopCard fuelCard, fireRateCard, armourCard;

  void OnEnable() override {
    Refresh();
    // The new balance itself is ignored, because Refresh reads all it shows from the sellers, the
    // saved levels and the config.
    watch_ = money->changed.SubscribeScoped([this](const int&) { Refresh(); });
  }
  void OnDisable() override { watch_.Reset(); }

  // For each card the seller brings its own price and lock up to date first, then the level and
  // effect texts are written. It can be called at any time and does not depend on what was shown
  // before.
  void Refresh() {
    if (fuel) {
      fuel->UpgradeButtonVisual();
      // The fuel level is read straight from the preferences and is 0 before the first purchase.
      // This card shows a level without a maximum, so its text takes one value where the other two
      // cards take two.
      Show(fuelCard.level, "shop_level_open", {std::to_string(world().prefs().GetInt(UpgradesManager::kFuelLevelKey, 0))});
      Show(fuelCard.effect, "shop_fuel_effect", {});
    }
    if (fireRate) {
      fireRate->Refresh();
      const int level = fireRate->Level();
      Show(fireRateCard.level, "shop_level", {std::to_string(level), std::to_string(fireRate->maxLevel)});
      const std::string now = OneDecimal(arming::FireRate(*config, level));
      // At the top level there is no next value to promise. With a maximum of 5, level 3 shows the
      // values for levels 3 and 4, while level 5 shows its own alone, through a text with a single
      // slot. The armour card follows the same rule.
      if (fireRate->Maxed())
        Show(fireRateCard.effect, "shop_fire_rate_most", {now});
      else
        Show(fireRateCard.effect, "shop_fire_rate_effect", {now, OneDecimal(arming::FireRate(*config, level + 1))});
    }
    if (armour) {
      armour->Refresh();
      const int level = armour->Level();
      Show(armourCard.level, "shop_level", {std::to_string(level), std::to_string(armour->maxLevel)});
      const std::string now = std::to_string(arming::Health(*config, level));
      if (armour->Maxed())
        Show(armourCard.effect, "shop_armour_most", {now});
      else
        Show(armourCard.effect, "shop_armour_effect", {now, std::to_string(arming::Health(*config, level + 1))});
    }
  }

 private:
  // The key is changed first, so that the arguments go into the text they were made for. Their
  // number has to fit the slots of that text.
  static void Show(ZIDIV::LanguageClient* client, const char* key, std::vector<std::string> arguments) {
    client->key = key;
    client->SetArguments(std::move(arguments));
  }
  engine::ScopedSubscription watch_;
};

// Two sellers of this type sit on the same shop object. What keeps them apart is the level key,
// under which each finds its own level, and the card whose price and lock it controls.
WeaponUpgrade* SellOnCard(GameObject& on, const ShopCard& card, const char* key, const GameConfig::Upgrade& upgrade) {
  auto* seller = on.AddComponent<WeaponUpgrade>();
  seller->levelKey = key;
  seller->startingPrice = upgrade.startingPrice;
  seller->priceIncreaseStep = upgrade.priceIncreaseStep;
  seller->maxLevel = upgrade.maxLevel;
  seller->pricetext = card.price;
  seller->lockScreen = card.lock;
  return seller;
}

// Builds the window from the top down: panel, cards, sellers, the component that refreshes the
// cards, then the buttons. The cards must exist before the sellers, which take their price label
// and lock from them.
void BuildShop(engine::Transform& root, const GameConfig& config, GameAssets& assets) {
  GameObject* go = uibuild::Stretch("ShopWindow", root);
  go->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.55f});  // dims the arena and takes the presses
  auto* shop = go->AddComponent<ShopWindow>();
  // Laid out on the reference phone, centred in the safe area.
  engine::Transform& t = uibuild::Frame(uibuild::SafeArea(go->transform()));
  uibuild::Panel("Panel", t, {30, 130, 480, 710}, kInk, "rounded");
  uibuild::LocalLabel("Title", t, {30, 740, 480, 90}, "shop", 52, kGold);
  // The window opens and closes its gallery; the cards below show the upgrades themselves.
  GameObject* gallery = uibuild::Rect("Gallery", t, {45, 730, 450, 0});
  shop->m_uiGallery = gallery->AddComponent<engine::UiGallery>();
  gallery->SetActive(false);

  // The three cards are placed 160 apart and are 150 tall, which leaves a gap of 10 between them.
  ShopCard fireCard = MakeShopCard(t, "FireRate", "shop_fire_rate", 575);
  ShopCard armourCard = MakeShopCard(t, "Armour", "shop_armour", 415);
  ShopCard fuelCard = MakeShopCard(t, "Fuel", "shop_fuel", 255);
  auto* upgrades = go->AddComponent<UpgradesManager>();
  upgrades->startingPrice = config.fuelUpgrade.startingPrice;
  upgrades->priceIncreaseStep = config.fuelUpgrade.priceIncreaseStep;
  upgrades->pricetext = fuelCard.price;
  upgrades->lockScreen = fuelCard.lock;
  WeaponUpgrade* fireRate = SellOnCard(*go, fireCard, WeaponUpgrade::kFireRateLevelKey, config.fireRateUpgrade);
  WeaponUpgrade* armour = SellOnCard(*go, armourCard, WeaponUpgrade::kArmourLevelKey, config.armourUpgrade);
  // After the sellers: its first refresh follows the fuel seller's own start, which covers the button.
  auto* cards = go->AddComponent<ShopCards>();
  cards->money = assets.money;
  // Keeps the address, not a copy, so the config has to live at least as long as the shop.
  cards->config = &config;
  cards->fuel = upgrades;
  cards->fireRate = fireRate;
  cards->armour = armour;
  cards->fuelCard = fuelCard;
  cards->fireRateCard = fireCard;
  cards->armourCard = armourCard;
  Ref<ShopCards> cardsRef(cards);
  Ref<UpgradesManager> fuelRef(upgrades);
  // The purchase comes first and the refresh second, so the card shows the level just bought. Both
  // references are checked because the listener could be called after its targets are gone.
  fuelCard.buy->onClick().AddListener([fuelRef, cardsRef] {
    if (fuelRef) fuelRef->UpgradeFuel();
    if (cardsRef) cardsRef->Refresh();
  });
  for (auto [card, seller] : {std::pair{fireCard, fireRate}, std::pair{armourCard, armour}}) {
    // Each round makes its own reference, so each button buys from its own seller. The named copy
    // is also needed because a C++17 lambda cannot capture a structured binding.
    Ref<WeaponUpgrade> sellerRef(seller);
    card.buy->onClick().AddListener([sellerRef, cardsRef] {
      if (sellerRef) sellerRef->Buy();
      if (cardsRef) cardsRef->Refresh();
    });
  }
  Ref<ShopWindow> shopRef(shop);
  uibuild::Button("CloseButton", t, {170, 156, 200, 70}, "close", kPlain)->onClick().AddListener([shopRef] {
    if (shopRef) shopRef->Close(engine::WindowCloseMode::UserControlled, true);
  });
  // Switched off only after all parts are connected; the shop starts closed.
  go->SetActive(false);
}

// A row of the options window: its name on the left, its control on the
// right; both change sides for a left hand.
void RowLabel(engine::Transform& parent, const std::string& name, const std::string& key, float y) {
  // Shares its y and its height of 64 with the control beside it, so the pair reads as one row in
  // either layout.
  auto* label = uibuild::LocalLabel(name + "Label", parent, {60, y, 250, 64}, key, 26, Color::white(),
                                    engine::TextAlignment::MiddleLeft);
  uibuild::MirrorForLeftHand(&label->gameObject());
}

// Gives the two state pictures back through on and off. The sound and music rows pass them to the
// options window, while the other toggles go through the overload below.
engine::Toggle* ToggleRow(engine::Transform& parent, const std::string& name, const std::string& key, float y,
                          GameObject*& on, GameObject*& off) {
  RowLabel(parent, name, key, y);
  GameObject* go = uibuild::Rect(name + "Toggle", parent, {350, y, 120, 64});
  auto* toggle = go->AddComponent<engine::Toggle>();
  auto* background = go->AddComponent<engine::Image>();
  background->SetColor({0.2f, 0.22f, 0.28f, 1});
  background->SetSprite("rounded");
  toggle->SetTargetGraphic(background);
  // The background is 120 wide. The On mark covers 62 to 114 and the Off mark 6 to 58, so each
  // state has its own side with a margin of 6.
  on = &uibuild::Panel("On", go->transform(), {62, 6, 52, 52}, kGo, "rounded")->gameObject();
  off = &uibuild::Panel("Off", go->transform(), {6, 6, 52, 52}, kStop, "rounded")->gameObject();
  uibuild::MirrorForLeftHand(go);
  return toggle;
}

// A toggle that shows its state by its own on and off graphics.
engine::Toggle* ToggleRow(engine::Transform& parent, const std::string& name, const std::string& key, float y) {
  GameObject* on = nullptr;
  GameObject* off = nullptr;
  engine::Toggle* toggle = ToggleRow(parent, name, key, y, on, off);
  // Here the toggle itself holds both pictures, so the window needs to know nothing of them.
  toggle->SetGraphic(on->GetComponent<engine::Image>());
  toggle->SetOffGraphic(off->GetComponent<engine::Image>());
  return toggle;
}

engine::Slider* SliderRow(engine::Transform& parent, const std::string& name, const std::string& key, float y) {
  RowLabel(parent, name, key, y);
  // The track is 28 high inside a row of 64, so an offset of 18 leaves the same space above and
  // below it.
  GameObject* go = uibuild::Rect(name + "Slider", parent, {320, y + 18, 150, 28});
  auto* track = go->AddComponent<engine::Image>();
  track->SetColor({0.2f, 0.22f, 0.28f, 1});
  track->SetSprite("rounded");
  auto* slider = go->AddComponent<engine::Slider>();
  slider->SetTargetGraphic(track);
  // Starts with no width: the slider is given this rectangle and stretches it to its value.
  auto* fill = uibuild::Panel("Fill", go->transform(), {0, 0, 0, 28}, kPlain, "rounded");
  auto* handle = uibuild::Panel("Handle", go->transform(), {0, 0, 30, 52}, Color::white(), "rounded");
  // Pivoted at its middle, so it is the centre of the handle and not its edge that marks the
  // value.
  handle->rectTransform().SetPivot({0.5f, 0.5f});
  slider->SetFillRect(&fill->rectTransform());
  slider->SetHandleRect(&handle->rectTransform());
  uibuild::MirrorForLeftHand(go);
  return slider;
}

void BuildOptions(engine::Transform& root, const std::shared_ptr<engine::AudioClip>& toggleSound, FlowAssets& flow) {
  auto [options, t] = Screen<OptionsWindow>("OptionsWindow", root, "options", Color::white(), {30, 60, 480, 840});
  // The rows step down by 76 and are 64 tall, which leaves 12 between them. A new row has to keep
  // that step and stay above the scene buttons at the bottom.
  options->m_soundToggle = ToggleRow(t, "Sound", "sound", 700, options->m_soundOnImage, options->m_soundOffImage);
  options->m_musicToggle = ToggleRow(t, "Music", "music", 624, options->m_musicOnImage, options->m_musicOffImage);
  options->m_aimSensitivitySlider = SliderRow(t, "AimSensitivity", "aim_sensitivity", 548);
  options->m_colorBlindToggle = ToggleRow(t, "ColorBlind", "color_blind_palette", 472);
  options->m_leftHandedToggle = ToggleRow(t, "LeftHanded", "left_handed", 396);
  options->m_reduceMotionToggle = ToggleRow(t, "ReduceMotion", "reduce_motion", 320);
  options->m_toggleClickedSound = toggleSound;
  // The language, one tap a language: the button shows the one in use in its own words.
  RowLabel(t, "Language", "language", 244);
  engine::Button* language = uibuild::Button("LanguageButton", t, {310, 244, 160, 64}, "language_name", kPlain);
  language->onClick().AddListener([] { ZIDIV::LanguageManager::SetNextLanguage(); });
  uibuild::MirrorForLeftHand(&language->gameObject());
  // The kit's showcase and the demo, one tap away from the game.
  engine::World* world = &options->world();
  auto machine = flow.machine;
  engine::State* idle = flow.idle;
  // Makes a click handler for a scene name. The name is kept as a plain character pointer, so pass
  // a string literal or something that lives as long as the button.
  auto open = [world, machine, idle](const char* scene) {
    return [world, machine, idle, scene] {
      // Leaves the game in order: time runs again, so the next scene does not begin paused, then
      // the windows close, the machine goes idle, and only then is the scene changed.
      PauseGameHelper::ForceUnpauseGame(*world);
      world->service<engine::WindowManager>().CloseAllWindows();
      // Idle while away, as during a level change: the game's menu comes back when its scene does.
      machine->RequestTransition(idle);
      world->service<engine::SceneManager>().LoadScene(scene);
    };
  };
  uibuild::Button("KitButton", t, {60, 164, 190, 56}, "options_kit", kPlain)->onClick().AddListener(open("kit"));
  uibuild::Button("DemoButton", t, {290, 164, 190, 56}, "options_demo", kPlain)->onClick().AddListener(open("demo"));
  Ref<OptionsWindow> ref(options);
  uibuild::Button("CloseButton", t, {170, 84, 200, 64}, "close", kPlain)->onClick().AddListener([ref] {
    if (ref) ref->Close(engine::WindowCloseMode::UserControlled, true);
  });
  options->gameObject().SetActive(false);
}

}  // namespace

// Builds the part of the flow that does not belong to any scene. The state pointers in the result
// point into the shared machine description, so copying or moving FlowAssets keeps them valid.
FlowAssets MakeFlowAssets(const GameConfig& config, GameAssets& assets) {
  FlowAssets f;
  f.machine = std::make_shared<engine::StateMachineDescription>();
  f.machine->name = "Game";
  engine::StateMachineDescription& m = *f.machine;
  // The address is kept while more states are added after it, so the description must not move its
  // states as it grows.
  f.idle = &m.AddState("Idle");
  f.menu = &m.AddState("Menu");
  f.inGame = &m.AddState("InGame");
  f.win = &m.AddState("Win");
  f.lose = &m.AddState("Lose");
  f.shop = &m.AddState("Shop");
  m.SetStartingState(f.idle);
  m.SetDefaultState(f.idle);  // a level change is always accepted
  for (engine::State* from : {f.idle, f.inGame, f.win, f.lose, f.shop}) m.AddTransition(*from, *f.menu);
  // Win and Lose have a listed transition only from InGame. A death reported after the level is
  // already won therefore finds no path from Win to Lose.
  m.AddTransition(*f.menu, *f.inGame);
  m.AddTransition(*f.menu, *f.shop);
  m.AddTransition(*f.inGame, *f.win);
  m.AddTransition(*f.inGame, *f.lose);

  f.levels = std::make_shared<engine::LevelCollection>();
  f.levels->name = "AllLevels";
  // Every level loads the same scene, "game"; the entries differ in name and reward. Their order
  // is the config's order, and the menu, win and splash code share this one list.
  for (const GameConfig::Level& level : config.levels) {
    auto info = std::make_shared<GameLevelInfo>();
    info->name = level.name;
    info->sceneName = "game";
    info->m_coinsReward = level.reward;
    f.levels->levels.push_back(info);
  }

  auto& menu = f.menu->AddBehaviour<MenuStateBehaviour>();
  menu.m_nextState = f.inGame;
  menu.m_currentLevelIndex = f.menuLevelIndex;
  // Copies the shared pointer, so the list has to be created before the behaviours are set up.
  menu.m_allLevels = f.levels;
  f.inGame->AddBehaviour<InGameStateBehaviour>();
  auto& win = f.win->AddBehaviour<WinStateBehaviour>();
  win.m_allLevels = f.levels;
  win.m_currentLevelScriptableData = f.winLevelIndex;
  win.m_moneyAmountScriptableData = assets.money;  // the reward goes into the balance the bills pay into
  f.lose->AddBehaviour<LoseStateBehaviour>();
  f.shop->AddBehaviour<ShopStateBehaviour>().m_mainMenuState = f.menu;
  return f;
}

// Connects one game scene to the flow. The handles must be complete: weapon, level manager, UI
// root and gameplay layer are used here directly. Everything made here belongs to the scene, while
// the states it listens to live on in the flow assets.
void BuildFlow(engine::World& world, const GameConfig& config, GameAssets& assets, FlowAssets& flow,
               const GameSceneHandles& scene) {
  GameObject* systems = world.CreateGameObject("Game Systems");
  auto* controller = systems->AddComponent<GameController>();
  controller->m_stateMachineDescription = flow.machine;
  controller->m_idleState = flow.idle;
  controller->m_menuState = flow.menu;
  controller->m_shopState = flow.shop;
  systems->AddComponent<LevelHelper>();
  auto* events = systems->AddComponent<EventsManager>();
  events->levelData = flow.levelNumber;

  auto* bindings = systems->AddComponent<FlowBindings>();
  bindings->weapon = scene.weapon;
  bindings->levels = scene.levelManager;
  bindings->events = events;
  bindings->machine = flow.machine;
  bindings->win = flow.win;
  // Held by address for as long as the scene runs: the weapon is armed from it each time InGame is
  // entered.
  bindings->config = &config;
  Ref<FlowBindings> b(bindings);
  Ref<EventsManager> e(events);
  // The captured references are checked on each call, because the states outlive this scene and
  // its components.
  Listen(*systems, flow.inGame, [b] { if (b) b->OnInGameEnter(); }, [b] { if (b) b->OnInGameExit(); });
  // A win advances the stored level number through the analytics events; the level manager's own hook stays unbound.
  Listen(*systems, flow.win, [e] { if (e) e->OnWinEnter(); });
  Listen(*systems, flow.lose, [e] { if (e) e->OnLoseEnter(); });
  auto machine = flow.machine;
  engine::State* lose = flow.lose;
  // The copied shared pointer keeps the description alive, and with it the lose state that the
  // listener names by plain pointer.
  scene.weapon->onPlayerDeath.AddListener([machine, lose] { machine->RequestTransition(lose); });

  // The user interface root: its nodes, found by id, and the four windows.
  // It lays out for the reference phone and scales to the screen; what is
  // pinned to an edge keeps clear of notches inside the safe area.
  GameObject* ui = scene.ui;
  uibuild::Canvas(*ui);
  auto* gameUi = ui->AddComponent<SkeletonGameUI>();
  ui->AddComponent<GameWindowDirectory>();
  engine::Transform& root = ui->transform();
  scene.gameplayLayer->AddComponent<engine::UiNode>();
  engine::Transform& hud = uibuild::SafeArea(scene.gameplayLayer->transform());
  engine::Text* levelLabel =
      uibuild::Label("Level", hud, {20, 890, 250, 50}, "", 30, Color::white(), engine::TextAlignment::MiddleLeft);
  uibuild::MirrorForLeftHand(uibuild::Pin(&levelLabel->gameObject(), uibuild::kTopLeft));
  auto* levelText = levelLabel->gameObject().AddComponent<LevelLabel>();
  auto* levelWords = levelLabel->gameObject().AddComponent<PrefLabelWords>();
  levelWords->link = levelText;
  levelWords->key = "hud_level";
  // Puts in the words for the current language now, as the component itself waits for a language
  // change.
  levelWords->Apply();
  scene.gameplayLayer->SetActive(false);

  // A second safe area, directly under the root. The wallet hangs here and not in the gameplay
  // layer, so hiding that layer does not hide the balance.
  engine::Transform& top = uibuild::SafeArea(root);
  GameObject* wallet = uibuild::Rect("WalletLayer", top, {330, 890, 190, 50});
  uibuild::MirrorForLeftHand(uibuild::Pin(wallet, uibuild::kTopRight));
  wallet->AddComponent<engine::UiNode>();
  uibuild::Panel("Back", wallet->transform(), {0, 0, 190, 50}, {0, 0, 0, 0.45f}, "rounded");
  uibuild::Panel("Coin", wallet->transform(), {8, 8, 34, 34}, kGold, "coin");
  auto* balance = wallet->AddComponent<BalanceLabel>();
  balance->money = assets.money;
  balance->label = uibuild::Label("Balance", wallet->transform(), {48, 0, 136, 50}, "", 30, kGold,
                                  engine::TextAlignment::MiddleLeft);

  GameObject* menu = uibuild::Stretch("Menu", root);
  menu->AddComponent<engine::UiNode>();
  GameObject* area = uibuild::Stretch("MenuTouchArea", menu->transform());
  // Fully transparent, so nothing is seen, yet the area has a graphic across the whole screen for
  // presses to land on.
  area->AddComponent<engine::Image>()->SetColor(Color::white().WithAlpha(0.f));
  area->AddComponent<engine::TouchArea>();
  // Created after the touch area, so the shop and options buttons lie above it and get their own
  // presses.
  engine::Transform& menuArea = uibuild::SafeArea(menu->transform());
  uibuild::Pin(&uibuild::LocalLabel("Title", menuArea, {20, 680, 500, 160}, "game_title", 64, {0.85f, 0.95f, 0.75f, 1})
                    ->gameObject(),
               uibuild::kTop);
  uibuild::Pin(&uibuild::LocalLabel("Hint", menuArea, {20, 250, 500, 60}, "tap_to_play", 36)->gameObject(),
               uibuild::kBottom);
  // The buttons stand clear of the ad banner along the bottom edge.
  Ref<GameController> controllerRef(controller);
  engine::Button* shopButton = uibuild::Button("ShopButton", menuArea, {30, 76, 200, 80}, "shop", kGold);
  shopButton->onClick().AddListener([controllerRef] {
    if (controllerRef) controllerRef->OpenShop("MainMenu");
  });
  uibuild::MirrorForLeftHand(&shopButton->gameObject());
  Ref<SkeletonGameUI> uiRef(gameUi);
  engine::Button* optionsButton = uibuild::Button("OptionsButton", menuArea, {310, 76, 200, 80}, "options", kPlain);
  optionsButton->onClick().AddListener([uiRef] {
    if (uiRef) uiRef->OptionsButtonClicked();
  });
  uibuild::MirrorForLeftHand(uibuild::Pin(&optionsButton->gameObject(), uibuild::kBottomRight));
  menu->SetActive(false);

  // The windows are added last under the root, so they come above the level label, the wallet and
  // the menu. Each builder leaves its windows hidden.
  BuildResultWindows(root);
  BuildShop(root, config, assets);
  BuildOptions(root, world.service<engine::AudioSystem>().LoadClip("sounds/toggle.wav"), flow);
}

// Sets up the first scene: a title, the ads manager, and the splash controller, which receives the
// level list and the loading screen it is to use.
void BuildSplashScene(engine::World& world, FlowAssets& flow) {
  GameObject* canvas = uibuild::Canvas(*world.CreateGameObject("Splash UI"));
  uibuild::Stretch("Back", canvas->transform())->AddComponent<engine::Image>()->SetColor({0.06f, 0.07f, 0.08f, 1});
  uibuild::LocalLabel("Studio", uibuild::Frame(canvas->transform()), {20, 430, 500, 100}, "game_title", 56,
                      {0.85f, 0.95f, 0.75f, 1});

  auto* ads = world.CreateGameObject("Ads Manager")->AddComponent<AdsManager>();
  (void)ads;

  // The function is a recipe that fills a given root, so each loading screen made from it gets its
  // own mask and panels.
  auto loadingScreen = engine::MakePrefab("Loading Screen", [](GameObject& root) {
    root.AddComponent<engine::Canvas>()->SetSortingOrder(100);
    // A point without size that is never drawn. It exists for its scale, which the curtain turns
    // into the size of the hole.
    GameObject* mask = uibuild::Rect("Mask", root.transform(), {270, 480, 0, 0});
    auto* iris = root.AddComponent<IrisCurtain>();
    iris->mask = &mask->transform();
    for (int i = 0; i < 4; ++i)
      iris->panels[i] = &uibuild::Panel("Curtain", root.transform(), {0, 0, 0, 0}, {0.04f, 0.04f, 0.05f, 1})->rectTransform();
    root.AddComponent<DefaultLoadingScreen>()->mask = &engine::RectTransform::Of(*mask);
  });
  auto* splash = world.CreateGameObject("Splash")->AddComponent<SplashScreenController>();
  splash->m_levelCollection = flow.levels;
  splash->m_splashLoadingScreen = loadingScreen;
}

namespace {

// Back to the game: the level loaded last, as the flow loads levels.
void AddBackButton(engine::World& world) {
  GameObject* canvas = uibuild::Canvas(*world.CreateGameObject("Back UI"), 1000);  // above every canvas of the side scene
  // The listener keeps only this pointer and asks the world for its services at the moment of the
  // press.
  engine::World* w = &world;
  // At the top, under the corner counters: the bottom holds the ad banner and the scenes' own controls.
  engine::Button* back =
      uibuild::Button("BackButton", uibuild::SafeArea(canvas->transform()), {12, 812, 120, 52}, "back", kPlain);
  uibuild::MirrorForLeftHand(uibuild::Pin(&back->gameObject(), uibuild::kTopLeft));
  back->onClick().AddListener([w] {
    auto& loading = w->service<engine::LevelLoading>();
    // Reloads the level that was open before the side scene. If no level has been loaded yet,
    // there is none to return to and the splash scene starts the game from the beginning.
    if (loading.currentLevel())
      loading.Load(loading.currentLevel());
    else
      w->service<engine::SceneManager>().LoadScene("splash");
  });
}

}  // namespace

// Only stores how to build the scenes; nothing is made until the options window or other code
// loads one by name. The names must match those that BuildOptions passes, "kit" and "demo".
void RegisterSideScenes(engine::World& world) {
  auto& scenes = world.service<engine::SceneManager>();
  scenes.Register("kit", [](engine::World& w) {
    // The scene is built first and the back button added to it afterwards, so neither side scene
    // has to know how to return to the game.
    BuildKitShowcase(w);
    AddBackButton(w);
  });
  scenes.Register("demo", [](engine::World& w) {
    BuildDemoScene(w);
    AddBackButton(w);
  });
}

void StartFlow(engine::World& world, FlowAssets& flow) {
  PauseGameHelper::OnInitialize(world);
  // The machine outlives the scenes: it waits in idle while a level loads.
  GameObject* machine = world.CreateGameObject("Game State Machine");
  world.DontDestroyOnLoad(machine);
  // Runs the same description that BuildFlow attaches its listeners to. With another one the
  // transitions would not reach them.
  machine->AddComponent<engine::StateMachineManager>()->description = flow.machine;
  AddGamePresentation(world);
  // Subscribed first, so the rate is set when the splash, the first scene, has loaded.
  DefaultFrameRate::RunAfterFirstSceneLoad(world);
  // Comes last, so the machine, the presentation and the frame rate hook are in place when the
  // first scene is built.
  world.service<engine::SceneManager>().LoadNow("splash");
}
