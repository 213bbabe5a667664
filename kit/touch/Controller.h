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
  /// A followed touch began; its normalised position. Raised from Update.
  /// The four events are static: subscribers unsubscribe themselves when they go.
  static inline engine::Callback<engine::Vector2> OnTouchEnter;
  /// The followed finger moved or stayed, outside the banner strip; its
  /// normalised position, once a frame from Update.
  static inline engine::Callback<engine::Vector2> OnTouchDrag;
  /// The followed touch ended, or input was switched, a game started or ended
  /// while it was down; the last position read (not the lifting one).
  static inline engine::Callback<engine::Vector2> OnTouchRelease;
  /// The drag anchor moved to stay maxDistanceStartToDrag behind the finger; its new position.
  static inline engine::Callback<engine::Vector2> OnStartPosChanged;

  engine::Ref<engine::Camera> mainCamera;  ///< required: its pixel size normalises positions and sizes the banner strip
  float maxDistanceStartToDrag = 0;  ///< longest anchor-to-finger distance, normalised units
  int bannerHeight = 206;  ///< height of the banner strip at the bottom, pixels of the camera
  float durationSwipe = 0.25f;  ///< look-back of GetMouseAmplitude, seconds
  engine::Vector2 startMousePos;  ///< the drag anchor: where the touch began, dragged along behind the finger
  /// Newest first, one entry a drag frame; one second of frames, sized on the first frame.
  std::vector<engine::Vector2> currentMousePos;
  int fingerID = -1;  ///< finger id of the followed touch; -1 when none
  engine::Touch touchInput;  ///< the followed touch as last accepted
  float currentDistanceStartToDrag = 0;  ///< anchor-to-finger distance minus the limit, from the last drag frame
  bool isInputEnabled = false;  ///< touches are taken (from a game's start to its end)
  bool isInputStarted = false;  ///< a touch is being followed

  /// History length when the target frame rate is not a positive number.
  static constexpr int kFallbackHistoryLength = 60;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  /// Forgets the followed finger, takes touches or not, and releases a touch
  /// that was being followed (OnTouchRelease). May be bound to scene events.
  void ToggleInput(bool state);
  /// The handler of GameManager::OnGameStart: ToggleInput(true). A finger
  /// already down then is not followed; the next touch that begins is.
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
