/*
 * Turns a game session of the kit into what the screen shows. The button operations only ask the
 * game manager to start, end or reset; the state here changes when the manager's events come back
 * through the subscriptions made in Awake. A win raises and saves the level, throws coins and
 * starts two delayed routines, one collecting the coins and one opening the result panel. Each
 * late update then polls the overlay, the coin counter and the saved level, so changes made
 * elsewhere show up too. The saved progression is the shared record that the level and coin
 * displays are checked against.
 */
#include "app/scenes/KitShowcaseDirector.h"

#include <string>

#include "kit/game/GameManager.h"
#include "kit/localization/LanguageManager.h"
#include "kit/presentation/Comment.h"
#include "kit/save/SaveManager.h"
#include "kit/sound/SoundManager.h"
#include "kit/touch/Controller.h"
#include "platform/core/World.h"
#include "platform/events/EventTrace.h"
#include "platform/math/Saturating.h"
#include "platform/packages/fsm/StateMachineManager.h"

namespace {

constexpr float kCommentMargin = 100;  // pixels below the screen before a comment goes

ZIDIV::Progression& progression() { return ZIDIV::SaveManager::saveContainer.progression; }

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* t = text.get()) t->SetText(std::move(value));
}

}  // namespace

void KitShowcaseDirector::Awake() {
  using ZIDIV::Controller;
  using ZIDIV::GameManager;
  // The events are static and the callbacks capture this object, so the subscriptions are held as
  // scoped ones and dropped in OnDestroy; otherwise a later event could call into a destroyed
  // director.
  subscriptions_.push_back(GameManager::OnGameStart.SubscribeScoped([this] { OnGameStart(); }, this));
  subscriptions_.push_back(GameManager::OnGameEnd.SubscribeScoped([this](bool won) { OnGameEnd(won); }, this));
  subscriptions_.push_back(GameManager::OnGameReset.SubscribeScoped([this](bool s) { OnGameReset(s); }, this));
  subscriptions_.push_back(Controller::OnTouchEnter.SubscribeScoped([this](engine::Vector2 p) { OnTouchEnter(p); }, this));
  subscriptions_.push_back(Controller::OnTouchDrag.SubscribeScoped([this](engine::Vector2 p) { OnTouchDrag(p); }, this));
  subscriptions_.push_back(
      Controller::OnStartPosChanged.SubscribeScoped([this](engine::Vector2 p) { OnStartPosChanged(p); }, this));
  subscriptions_.push_back(
      Controller::OnTouchRelease.SubscribeScoped([this](engine::Vector2 p) { OnTouchRelease(p); }, this));
}

void KitShowcaseDirector::OnDestroy() { subscriptions_.clear(); }

void KitShowcaseDirector::Start() {
  RefreshLevel();
  // A manager kept from an earlier visit may have been left in a game: back to the menu.
  ZIDIV::GameManager* manager = ZIDIV::GameManager::Instance;
  const engine::StateMachineManager* machine = manager ? manager->stateMachineManager.get() : nullptr;
  // ResetGame is asked for only when the machine has a state other than the menu's; a machine with
  // no current state is left alone.
  if (machine && machine->currentState() && machine->currentState() != manager->MenuTG) manager->ResetGame(false);
}

std::string KitShowcaseDirector::Text(int id) { return ZIDIV::LanguageManager::GetText(id); }

void KitShowcaseDirector::TapToPlay() {
  // inGame_ is not set here but in OnGameStart, so the flag follows what the manager reports, not
  // what was pressed.
  if (inGame_ || !ZIDIV::GameManager::Instance) return;
  ZIDIV::SoundManager::PlaySoundEffect("Button");
  ZIDIV::GameManager::Instance->StartGame();
}

void KitShowcaseDirector::PressWin() {
  if (!inGame_ || !ZIDIV::GameManager::Instance) return;
  ZIDIV::SoundManager::PlaySoundEffect("Button");
  ZIDIV::GameManager::Instance->EndGame(true);
}

void KitShowcaseDirector::PressLose() {
  if (!inGame_ || !ZIDIV::GameManager::Instance) return;
  ZIDIV::SoundManager::PlaySoundEffect("Button");
  ZIDIV::GameManager::Instance->EndGame(false);
}

void KitShowcaseDirector::PressResult() {
  if (inGame_ || !ZIDIV::GameManager::Instance) return;
  ZIDIV::SoundManager::PlaySoundEffect("Button");
  Show(resultPanel, false);
  // The outcome kept by OnGameEnd is handed back, so the reset knows whether the finished game was
  // won.
  ZIDIV::GameManager::Instance->ResetGame(lastWon_);
}

void KitShowcaseDirector::OnGameStart() {
  inGame_ = true;
  engine::Trace(world(), "kit_game_start", {{"level", progression().level}});
  ZIDIV::SoundManager::PlaySoundEffect("Start");
  if (ZIDIV::StartScreen* screen = startScreen.get()) screen->Close();
  Show(resultPanel, false);
  Show(playButtons, true);
}

void KitShowcaseDirector::OnGameEnd(bool won) {
  inGame_ = false;
  lastWon_ = won;
  // Traced before the level is raised, so the event carries the level just played: winning level 3
  // records 3, and only then does the record become 4.
  engine::Trace(world(), "kit_game_end", {{"result", won ? "win" : "lose"}, {"level", progression().level}});
  ZIDIV::SoundManager::PlaySoundEffect(won ? "Win" : "Lose");
  Show(playButtons, false);
  PlaceMarker(fingerMarker, {}, false);
  PlaceMarker(anchorMarker, {}, false);
  if (won) {
    // Saturating, so a level at the type's maximum stays there instead of overflowing. The raise
    // must come before the save and the refresh, which both read the record.
    progression().level = engine::SaturatingAdd(progression().level, 1);
    ZIDIV::SaveManager::Save(false);
    RefreshLevel();
    if (ZIDIV::CoinManager* coins = coinManager.get()) {
      coins->CreateNewCoins(static_cast<std::uint32_t>(winReward));
      StartRoutine(CollectAfterWin(winReward));
    }
  }
  // A result still waiting from an earlier game is stopped first, so two routines never compete
  // for the same panel and texts.
  if (resultRoutine_) StopRoutine(resultRoutine_);
  resultRoutine_ = StartRoutine(ShowResult(won));
}

void KitShowcaseDirector::OnGameReset(bool success) {
  engine::Trace(world(), "kit_reset", {{"success", success}});
  inGame_ = false;
  // A reset can arrive during the result delay; without this stop the panel would open over the
  // start screen.
  if (resultRoutine_) StopRoutine(resultRoutine_);
  Show(resultPanel, false);
  Show(playButtons, false);
  if (ZIDIV::StartScreen* screen = startScreen.get()) screen->Open();
  RefreshLevel();
}

engine::Routine KitShowcaseDirector::CollectAfterWin(int) {
  // Set before the first wait, so RefreshCounter leaves the counter alone from the win until the
  // collection ends. Both ways out must clear it, or the counter would stop following the record.
  collecting_ = true;
  co_await engine::WaitForSeconds{collectDelay};  // the coins land first
  ZIDIV::CoinManager* coins = coinManager.get();
  if (!coins) {
    collecting_ = false;
    co_return;
  }
  if (ZIDIV::CurrencyHUD* hud = currencyHUD.get()) hud->StartRoutine(hud->CoinMoveAnimation());
  // Taken before the collection starts; the trace reports how far the balance has moved by the
  // time StartRoutine returns, without waiting for the coins to finish. A balance going from 40 to
  // 50 gives 10.
  const std::int64_t before = progression().coins;
  const engine::RoutineHandle collection = coins->StartRoutine(coins->Collect3DCoins());
  engine::Trace(world(), "coins_collected",
                {{"coins", engine::SaturatingSubtract(progression().coins, before)}, {"balance", progression().coins}});
  co_await collection;
  collecting_ = false;
}

engine::Routine KitShowcaseDirector::ShowResult(bool won) {
  co_await engine::WaitForSeconds{resultDelay};
  SetText(resultText, Text(won ? wonTextId : lostTextId));
  SetText(resultButtonText, Text(won ? continueTextId : retryTextId));
  Show(resultPanel, true);
}

// Normalised coordinates are scaled by the screen size: (0.5, 0.25) on a 1080 by 1920 screen
// becomes pixel (540, 480). Callers that hide a marker pass an empty position, which does not
// show.
void KitShowcaseDirector::PlaceMarker(const engine::Ref<engine::RectTransform>& marker, engine::Vector2 normalised,
                                      bool shown) {
  engine::RectTransform* rect = marker.get();
  if (!rect) return;
  rect->gameObject().SetActive(shown);
  const engine::Screen& screen = world().screen();
  // On an overlay canvas a widget's world position is its pixel position.
  rect->transform().SetPosition({normalised.x * static_cast<float>(screen.width()),
                                 normalised.y * static_cast<float>(screen.height()), 0});
}

void KitShowcaseDirector::OnTouchEnter(engine::Vector2 at) {
  PlaceMarker(fingerMarker, at, true);
  PlaceMarker(anchorMarker, at, true);
}

void KitShowcaseDirector::OnTouchDrag(engine::Vector2 at) { PlaceMarker(fingerMarker, at, true); }

void KitShowcaseDirector::OnStartPosChanged(engine::Vector2 at) { PlaceMarker(anchorMarker, at, true); }

void KitShowcaseDirector::OnTouchRelease(engine::Vector2) {
  PlaceMarker(fingerMarker, {}, false);
  PlaceMarker(anchorMarker, {}, false);
  // Coins earned on the way lie in the scene until a win collects them or a loss clears them.
  if (ZIDIV::CoinManager* coins = coinManager.get(); coins && inGame_)
    coins->CreateNewCoins(static_cast<std::uint32_t>(coinsPerRelease));
}

void KitShowcaseDirector::LateUpdate() {
  // Traced before the clearing, so a comment that leaves the column in the frame it appears is
  // still recorded.
  TraceOverlay();
  ClearScrolledComments();
  RefreshCounter();
  if (progression().level != shownLevel_) RefreshLevel();
}

void KitShowcaseDirector::TraceOverlay() {
  const ZIDIV::TikTokUIGestion* stream = overlay.get();
  if (!stream) return;
  const auto& comments = stream->spawnedComments();
  // The index carries over between frames, so each entry is looked at once. This relies on the
  // list only growing at its end; an entry that is gone or has no Comment is passed over for good.
  for (; tracedComments_ < comments.size(); ++tracedComments_) {
    const engine::Transform* t = comments[tracedComments_].get();
    const ZIDIV::Comment* comment = t ? t->gameObject().GetComponent<ZIDIV::Comment>() : nullptr;
    if (!comment) continue;
    engine::Trace(world(), "comment",
                  {{"name", comment->nameText ? comment->nameText->text() : std::string()},
                   {"text", comment->contentText ? comment->contentText->text() : std::string()}});
  }
  const engine::Text* likes = stream->likeText.get();
  if (!likes) return;
  // The count once a like effect has settled (unchanged for a frame); the
  // count the overlay shows at its start is no event.
  const std::string& shown = likes->text();
  // Counts of 10, 10, 12, 15, 15 on successive frames give one event: the second 10 becomes the
  // silent baseline, 12 and the first 15 are still moving, and the second 15 is traced.
  if (shown == seenLikes_ && shown != tracedLikes_) {
    if (!tracedLikes_.empty()) engine::Trace(world(), "likes", {{"likes", shown}});
    tracedLikes_ = shown;
  }
  seenLikes_ = shown;
}

// The overlay keeps every comment; the column keeps those inside it, so
// the oldest go as new ones push them out of the top, and it never covers
// the counters or the title above it.
void KitShowcaseDirector::ClearScrolledComments() {
  const ZIDIV::TikTokUIGestion* stream = overlay.get();
  if (!stream) return;
  const engine::RectTransform* column = commentColumn.get();
  // With no column wired in, the screen's own area serves, its lower edge dropped by the margin.
  const engine::Rect area = column ? column->GetPixelRect()
                                   : engine::Rect{0, -kCommentMargin, static_cast<float>(world().screen().width()),
                                                  static_cast<float>(world().screen().height()) + kCommentMargin};
  for (const engine::WeakTransform& comment : stream->spawnedComments()) {
    engine::Transform* t = comment.get();
    if (!t || t->gameObject().destroying()) continue;
    const engine::Rect shown = engine::RectTransform::Of(t->gameObject()).GetPixelRect();
    // A comment goes as soon as either edge crosses the area, not once it is wholly outside. The
    // half pixel absorbs rounding: with the top at 800, an edge at 800.4 stays and one at 800.6
    // goes.
    if (shown.yMax() > area.yMax() + 0.5f || shown.yMin() < area.yMin() - 0.5f) world().Destroy(&t->gameObject());
  }
}

void KitShowcaseDirector::RefreshCounter() {
  ZIDIV::CurrencyHUD* hud = currencyHUD.get();
  engine::Text* counter = hud ? hud->totalCoinsText.get() : nullptr;
  if (!counter) return;
  if (collecting_) {
    // Each landing coin rewrites the counter.
    if (counter->text() != shownCounter_) ZIDIV::SoundManager::PlaySoundEffect("Coin");
  } else if (const std::string balance = std::to_string(progression().coins); counter->text() != balance) {
    // Outside a collection the counter follows the record (the debug console changes it).
    counter->SetText(balance);
  }
  // Kept in both cases, so a collection starts from the text last shown and the first coin's
  // change is heard.
  shownCounter_ = counter->text();
}

void KitShowcaseDirector::RefreshLevel() {
  // Noted before the early return below, or LateUpdate would refresh again every frame when there
  // are no level settings.
  shownLevel_ = progression().level;
  SetText(levelText, Text(levelTextId) + " " + std::to_string(shownLevel_));
  ZIDIV::LevelSettings* settings = levelSettings.get();
  if (!settings || !settings->CheckHasLevels()) return;
  const int worldIndex = settings->GetCurrentWorldIndex();
  const int current = settings->GetCurrentStepLevelWorldIndex();
  SetText(worldText, Text(worldTextId) + " " + std::to_string(settings->GetCurrentWorldNumber()));
  const int count = static_cast<int>(settings->worldLevels[static_cast<std::size_t>(worldIndex)].subLevels.size());
  // The row may hold more steps than the world has levels. With five steps, three levels and
  // current 1, step 0 is complete, 1 current, 2 empty, and 3 and 4 are hidden without being asked
  // for a level type.
  for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
    ZIDIV::LevelProgressionStep* step = steps[static_cast<std::size_t>(i)].get();
    if (!step) continue;
    step->DoShow(i < count);
    if (i >= count) continue;
    if (i < current) step->DoComplete();
    else if (i == current) step->DoCurrent();
    else step->DoEmpty();
    switch (settings->GetLevelTypeOnStepLevel(i)) {
      case ZIDIV::LevelType::Boss: step->SetBossPin(); break;
      case ZIDIV::LevelType::Bonus: step->SetBonusPin(); break;
      case ZIDIV::LevelType::Normal: step->SetNonePin(); break;
    }
  }
}
