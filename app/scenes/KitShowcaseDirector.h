#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/presentation/CoinManager.h"
#include "kit/presentation/CurrencyHUD.h"
#include "kit/presentation/LevelProgressionStep.h"
#include "kit/presentation/StartScreen.h"
#include "kit/presentation/TikTokUIGestion.h"
#include "kit/settings/LevelSettings.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/events/ScopedSubscription.h"
#include "platform/math/Vector2.h"
#include "platform/routines/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// The showcase's own glue around the kit: it answers the screen's buttons
// with the kit game manager's commands, reacts to the kit's game events
// (coins, the level row, the result panel, sounds), moves the finger and
// anchor markers with the touch controller's events, and writes the kit
// game's moments to the event trace. Everything it drives is the kit's.
class KitShowcaseDirector : public engine::Behaviour {
 public:
  // What the scene recipe wires in.
  engine::Ref<ZIDIV::StartScreen> startScreen;
  engine::Ref<ZIDIV::CurrencyHUD> currencyHUD;
  engine::Ref<ZIDIV::CoinManager> coinManager;
  engine::Ref<ZIDIV::TikTokUIGestion> overlay;
  engine::Ref<engine::GameObject> playButtons;  // win and lose, shown during a game
  engine::Ref<engine::GameObject> resultPanel;
  engine::Ref<engine::Text> resultText;
  engine::Ref<engine::Text> resultButtonText;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> worldText;
  std::vector<engine::Ref<ZIDIV::LevelProgressionStep>> steps;
  engine::Ref<engine::RectTransform> fingerMarker;
  engine::Ref<engine::RectTransform> anchorMarker;
  // The stream's comment column: a comment that rises out of it goes, the oldest first.
  engine::Ref<engine::RectTransform> commentColumn;
  std::shared_ptr<ZIDIV::LevelSettings> levelSettings;
  int coinsPerRelease = 1;
  int winReward = 0;
  float collectDelay = 1;
  float resultDelay = 1;
  int wonTextId = 0, lostTextId = 0, continueTextId = 0, retryTextId = 0, levelTextId = 0, worldTextId = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;

  // The buttons' operations.
  void TapToPlay();
  void PressWin();
  void PressLose();
  void PressResult();

  bool inGame() const { return inGame_; }
  bool collecting() const { return collecting_; }

 private:
  void OnGameStart();
  void OnGameEnd(bool won);
  void OnGameReset(bool success);
  void OnTouchEnter(engine::Vector2 at);
  void OnTouchDrag(engine::Vector2 at);
  void OnStartPosChanged(engine::Vector2 at);
  void OnTouchRelease(engine::Vector2 at);
  engine::Routine CollectAfterWin(int thrown);
  engine::Routine ShowResult(bool won);
  void RefreshLevel();
  void RefreshCounter();
  void TraceOverlay();
  void ClearScrolledComments();
  void PlaceMarker(const engine::Ref<engine::RectTransform>& marker, engine::Vector2 normalised, bool shown);
  static std::string Text(int id);

  std::vector<engine::ScopedSubscription> subscriptions_;
  bool inGame_ = false;
  bool collecting_ = false;
  bool lastWon_ = false;
  std::int32_t shownLevel_ = -1;
  std::string shownCounter_;
  std::size_t tracedComments_ = 0;
  std::string seenLikes_;
  std::string tracedLikes_;
  engine::RoutineHandle resultRoutine_;
};
