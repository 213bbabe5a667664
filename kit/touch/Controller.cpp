/*
 * Turns each frame's touches into one followed finger and raises events for its start, drag,
 * release and anchor. Update takes up a finger when it begins and passes its later phases to
 * DragTouch or EndTouch; SetInput can also end a touch. Start has to size the position history
 * before drags are published. The history holds the newest position at index 0, and
 * GetMouseAmplitude looks back through it to measure a swipe.
 */
#include "kit/touch/Controller.h"

#include <algorithm>
#include <cmath>

#include "kit/game/GameManager.h"
#include "kit/save/SaveManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace ZIDIV {

void Controller::Awake() { Instance = this; }

void Controller::OnDestroy() {
  // A newer controller may have taken Instance over, and destroying an older one must not clear
  // it.
  if (Instance == this) Instance = nullptr;
}

void Controller::Start() {
  const int fps = world().app().targetFrameRate();
  currentMousePos.assign(static_cast<std::size_t>(fps > 0 ? fps : kFallbackHistoryLength), engine::Vector2{});
  startMousePos = engine::Vector2{};
  ClearMousePositions();
}

void Controller::OnEnable() {
  onGameStart_ = GameManager::OnGameStart.SubscribeScoped([this] { TouchOnStart(); }, this);
  onGameEnd_ = GameManager::OnGameEnd.SubscribeScoped([this](bool won) { GameManager_OnGameEnd(won); }, this);
}

void Controller::OnDisable() {
  onGameStart_.Reset();
  onGameEnd_.Reset();
}

void Controller::Update() {
  const engine::Input& input = world().input();
  if (input.touchCount() == 0) return;
  if (!mainCamera) {
    if (!cameraMissingLogged_) engine::Log::Error("Controller on '" + name() + "': mainCamera is not set");
    cameraMissingLogged_ = true;
    return;
  }
  for (const engine::Touch& touch : input.touches()) {
    // An id of -1 means no finger is followed. The return after StartTouch leaves the first drag
    // to a later frame.
    if (fingerID == -1) {
      if (touch.phase != engine::TouchPhase::Began || !isInputEnabled) continue;
      if (IsOutsideGameZone(engine::Vector3::FromVector2(touch.position))) return;
      fingerID = touch.fingerId;
      touchInput = touch;
      StartTouch();
      return;
    }
    if (touch.fingerId != fingerID || !isInputEnabled || !isInputStarted) continue;
    switch (touch.phase) {
      case engine::TouchPhase::Moved:
      case engine::TouchPhase::Stationary:
        // A drag over the banner strip raises nothing and leaves touchInput at the last accepted
        // position, which EndTouch later reports.
        if (IsOutsideGameZone(engine::Vector3::FromVector2(touch.position))) return;
        touchInput = touch;
        DragTouch();
        return;
      case engine::TouchPhase::Ended:
        // Cleared before EndTouch raises its event, so a release handler already sees no followed
        // finger.
        fingerID = -1;
        EndTouch();
        return;
      case engine::TouchPhase::Began:
      case engine::TouchPhase::Canceled:
        // A canceled touch keeps the finger: the same id may come back and drag on.
        break;
    }
  }
}

// The new state is in place before EndTouch runs, so release handlers see it. With no touch
// followed, no event is raised.
void Controller::SetInput(bool enabled) {
  const bool wasTracking = isInputStarted;
  fingerID = -1;
  isInputEnabled = enabled;
  if (wasTracking) EndTouch();
}

void Controller::ToggleInput(bool state) { SetInput(state); }

void Controller::TouchOnStart() { SetInput(true); }

void Controller::GameManager_OnGameEnd(bool) { SetInput(false); }

engine::Vector2 Controller::Normalised(engine::Vector2 pixels) const {
  const engine::Camera* camera = mainCamera.get();
  if (!camera) return pixels;
  // On a camera 1080 pixels wide, x = 270 becomes 0.25.
  return {pixels.x / static_cast<float>(camera->pixelWidth()), pixels.y / static_cast<float>(camera->pixelHeight())};
}

void Controller::StartTouch() {
  startMousePos = Normalised(touchInput.position);
  // Filling the whole history with the start point keeps an earlier touch out of the first swipe
  // readings.
  SetUpStartMousePosition(startMousePos);
  isInputStarted = true;
  OnTouchEnter.Invoke(startMousePos);
}

void Controller::DragTouch() {
  // Shifts the history first, so that writing slot 0 does not lose the previous position.
  SaveMousePositions();
  if (currentMousePos.empty()) return;
  const engine::Vector2 finger = Normalised(touchInput.position);
  currentMousePos[0] = finger;
  const float distance = engine::Vector2::Distance(startMousePos, finger);
  // With a limit of 0.2 and the finger 0.5 away, the excess is 0.3; the anchor moves 0.3 / 0.5 =
  // 0.6 of the way and ends 0.2 behind. The division is reached only when the distance exceeds a
  // positive excess, so it is never by zero.
  currentDistanceStartToDrag = distance - maxDistanceStartToDrag;
  if (currentDistanceStartToDrag > 0) {
    // Straight towards the finger by the excess, landing on it at most.
    startMousePos = currentDistanceStartToDrag >= distance
                        ? finger
                        : startMousePos + (finger - startMousePos) * (currentDistanceStartToDrag / distance);
    OnStartPosChanged.Invoke(startMousePos);
  }
  OnTouchDrag.Invoke(finger);
}

void Controller::EndTouch() {
  const engine::Vector2 last = Normalised(touchInput.position);
  if (!currentMousePos.empty()) currentMousePos[0] = last;
  isInputStarted = false;
  OnTouchRelease.Invoke(last);
}

bool Controller::IsOutsideGameZone(engine::Vector3 _position) const {
  if (SaveManager::saveContainer.noads) return false;
  const engine::Camera* camera = mainCamera.get();
  if (!camera) return false;
  // Both values are fractions of a height: on a camera 2060 pixels high, a 206-pixel banner covers
  // the lowest tenth. A touch exactly on the edge counts as inside the game zone.
  const double height = static_cast<double>(_position.y) / static_cast<double>(world().screen().height());
  const double banner = static_cast<double>(bannerHeight) / static_cast<double>(camera->pixelHeight());
  return height < banner;
}

void Controller::SetUpStartMousePosition(engine::Vector2 position) {
  std::fill(currentMousePos.begin(), currentMousePos.end(), position);
}

void Controller::SaveMousePositions() {
  // Goes from the oldest slot down, so each entry is copied before it is overwritten; the other
  // direction would spread the newest value through the history. Sizes 0 and 1 copy nothing.
  for (std::size_t k = currentMousePos.size(); k-- > 1;) currentMousePos[k] = currentMousePos[k - 1];
}

void Controller::ClearMousePositions() { std::fill(currentMousePos.begin(), currentMousePos.end(), engine::Vector2{}); }

engine::Vector2 Controller::GetMouseAmplitude() const {
  if (currentMousePos.empty()) return {};
  const float frameTime = world().time().deltaTime();
  const float oldest = static_cast<float>(currentMousePos.size() - 1);
  // In single precision, as designed: at 50 frames a second and 0.25 s the
  // product is 12.5 exactly and rounds to 12, where a double's 12.50000028 gives 13.
  // A frame time of zero (a paused game) reaches as far back as the history goes.
  float k = frameTime > 0 ? std::nearbyint((1.f / frameTime) * durationSwipe) : oldest;
  // Written as a negation so that NaN becomes 0 too, before k is converted to an index.
  if (!(k >= 0)) k = 0;
  // At 60 frames a second and 0.25 s, k is 15. A longer look-back stops at the oldest entry.
  k = std::min(k, oldest);
  return currentMousePos[0] - currentMousePos[static_cast<std::size_t>(k)];
}

}  // namespace ZIDIV
