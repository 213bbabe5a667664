#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/Callback.h"
#include "platform/events/ScopedSubscription.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class Camera;
}

namespace ZIDIV {

/// The kit's one-finger touch reader. It follows one finger from a touch that
/// begins inside the game zone until it is lifted and publishes its moves in
/// normalised screen coordinates (0 to 1 across the main camera's pixels).
/// Input is on from a kit game's start to its end; unless ads are removed, a
/// touch that begins in the banner strip at the bottom is ignored.
class Controller : public engine::Component {
 public:
  /// Static: subscribers unsubscribe themselves when they go.
  static inline engine::Callback<engine::Vector2> OnTouchEnter;
  static inline engine::Callback<engine::Vector2> OnTouchDrag;
  static inline engine::Callback<engine::Vector2> OnTouchRelease;
  static inline engine::Callback<engine::Vector2> OnStartPosChanged;

  engine::Ref<engine::Camera> mainCamera;
  float maxDistanceStartToDrag = 0;
  int bannerHeight = 206;
  float durationSwipe = 0.25f;
  engine::Vector2 startMousePos;
  /// Newest first, one entry a drag frame; one second of frames, sized on the first frame.
  std::vector<engine::Vector2> currentMousePos;
  int fingerID = -1;
  engine::Touch touchInput;
  float currentDistanceStartToDrag = 0;
  bool isInputEnabled = false;
  bool isInputStarted = false;

  /// History length when the target frame rate is not a positive number.
  static constexpr int kFallbackHistoryLength = 60;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  void ToggleInput(bool state);
  void TouchOnStart();

  /// Displacement of the finger over the last durationSwipe seconds.
  engine::Vector2 GetMouseAmplitude() const;

 private:
  void StartTouch();
  void DragTouch();
  void EndTouch();
  void GameManager_OnGameEnd(bool obj);
  bool IsOutsideGameZone(engine::Vector3 _position) const;
  void SetUpStartMousePosition(engine::Vector2 position);
  void SaveMousePositions();
  void ClearMousePositions();
  /// Forgets the finger, switches input, and releases a touch that was being followed.
  void SetInput(bool enabled);
  engine::Vector2 Normalised(engine::Vector2 pixels) const;

  static inline Controller* Instance = nullptr;  ///< the last controller created
  engine::ScopedSubscription onGameStart_;
  engine::ScopedSubscription onGameEnd_;
  bool cameraMissingLogged_ = false;
};

}  // namespace ZIDIV
