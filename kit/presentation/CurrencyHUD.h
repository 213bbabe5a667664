#pragma once
#include <memory>
#include <vector>

#include "kit/presentation/UIBehaviourBase.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Ref.h"
#include "platform/core/WeakTransform.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ZIDIV {

/// The kit's currency display: a panel with the saved coin balance in its
/// counter text, and a burst of 30 pooled coin images that pop up over the
/// panel and fly into the counter. The pool is made on the first frame; a
/// burst only moves, scales, shows and hides it.
class CurrencyHUD : public UIBehaviourBase {
 public:
  /// One pooled coin image and its timing in the current burst.
  class CurrentCoin {
   public:
    engine::Ref<engine::RectTransform> CoinRect;  ///<  the image's instance
    engine::Vector3 StartPosition;  ///< world, taken when the burst places it
    float MoveDuration = 0;  ///<  its move time this burst, seconds
    float DisplayDuration = 0;  ///<  its pop-in time this burst, seconds
  };

  static inline CurrencyHUD* Instance = nullptr;  ///< null once that display is destroyed

  engine::Ref<engine::Text> totalCoinsText;  ///<  the counter; the saved balance from the first frame, the 3D coins' running total while they land
  /// The burst's own canvas, apart from the panel's.
  engine::Ref<engine::Canvas> canvas;
  engine::WeakTransform parentCoinAnimation;  ///<  parent of the 30 coin images
  engine::PrefabRef piecePrefab;  ///< one coin image: a UI rectangle
  engine::WeakTransform endPositionCoins;  ///< read every frame, so it may move
  engine::AnimationCurve animCurveDisplay;  ///< scale over the normalised pop-in time
  engine::AnimationCurve animCurveMove;     ///< progress over the normalised move time

 private:
  engine::Vector2 canvasSize;
  /// Shared with the burst's routines, which outlive no display.
  std::vector<std::shared_ptr<CurrentCoin>> liCurrentCoin;
  static constexpr int coinQuantity = 30;
  static constexpr float minMoveDurationSpeed = 0.3f;
  static constexpr float maxMoveDurationSpeed = 1.0f;  ///< also the lifetime of every move
  static constexpr float minDisplaySpeed = 0.1f;
  static constexpr float maxDisplaySpeed = 0.5f;

 public:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Start it after the display's first frame, once the pool exists.
  engine::Routine CoinMoveAnimation();

  /// The pool of coin images (empty before the first frame).
  const std::vector<std::shared_ptr<CurrentCoin>>& coins() const { return liCurrentCoin; }
  /// The burst canvas's pixel size as the first frame found it.
  engine::Vector2 recordedCanvasSize() const { return canvasSize; }

 private:
  void InstantiateCoin();
  engine::Routine AppearCoinCoroutine(std::shared_ptr<CurrentCoin> coin);
  engine::Routine MoveCoinCoroutine(std::shared_ptr<CurrentCoin> coin);
  double clock() const;
};

}  // namespace ZIDIV
