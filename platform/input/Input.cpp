/*
 * Gathers events in pending_ between frames; BeginFrame turns them into one InputFrame, which
 * Latch stores and expands into the key sets that readings test. Live and replayed frames both go
 * through Latch, so capture and key state follow the same rules in either. A release that cannot
 * show in the same frame as its press is put back into pending_ for the next one.
 */
#include "platform/input/Input.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {
namespace {

bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool IsZero(Vector2 v) { return v.x == 0.f && v.y == 0.f; }
bool IsLive(const Touch& touch) { return touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled; }
bool IsValid(Key key) { return static_cast<int>(key) >= 0 && static_cast<int>(key) < kKeyCount; }
size_t Index(Key key) { return static_cast<size_t>(key); }

}  // namespace

bool Input::Test(const KeySet& set, Key key) { return IsValid(key) && set.test(Index(key)); }

const Touch& Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) {
    throw std::out_of_range("Input::GetTouch(" + std::to_string(index) + ") with " + std::to_string(touchCount()) +
                            " touches");
  }
  return frame_.touches[static_cast<size_t>(index)];
}

void Input::MovePointer(Vector2 position) {
  if (IsFinite(position)) pending_.position = position;
}

void Input::PressPointer() {
  // A repeated press while held counts nothing, so presses and releases alternate.
  if (pending_.held) return;
  pending_.held = true;
  ++pending_.presses;
}

void Input::ReleasePointer() {
  if (!pending_.held) return;
  pending_.held = false;
  ++pending_.releases;
}

void Input::SetPointer(Vector2 position, bool held) {
  MovePointer(position);
  held ? PressPointer() : ReleasePointer();
}

// An empty set still counts as a new one: it drops the touches that would carry over had this not
// been called.
void Input::SetTouches(std::vector<Touch> touches) {
  std::erase_if(touches, [](const Touch& t) { return !IsFinite(t.position) || !IsFinite(t.deltaPosition); });
  pending_.touches = std::move(touches);
}

void Input::CountKeyEvent(Key key, std::array<int, kKeyCount>& counts) {
  const size_t i = Index(key);
  // Tested before the counter goes up, so a key enters keyOrder at its first event and not again.
  if (pending_.keyPresses[i] == 0 && pending_.keyReleases[i] == 0) pending_.keyOrder.push_back(key);
  ++counts[i];
}

void Input::PressKey(Key key) {
  if (!IsValid(key) || pending_.keysHeld.test(Index(key))) return;
  pending_.keysHeld.set(Index(key));
  CountKeyEvent(key, pending_.keyPresses);
}

void Input::ReleaseKey(Key key) {
  if (!IsValid(key) || !pending_.keysHeld.test(Index(key))) return;
  pending_.keysHeld.reset(Index(key));
  CountKeyEvent(key, pending_.keyReleases);
}

// For a key already held the press is ignored, and this just releases it.
void Input::TapKey(Key key) {
  PressKey(key);
  ReleaseKey(key);
}

// Compares with frame_ as the previous frame, so it must run before Latch replaces it. A finger at
// (10, 5) last frame and (14, 5) now gets a delta of (4, 0); one with no live touch before keeps
// zero.
std::vector<Touch> Input::NextTouches() {
  std::vector<Touch> next;
  if (pending_.touches) {
    next = std::move(*pending_.touches);
  } else {
    for (const Touch& touch : frame_.touches) {
      if (IsLive(touch)) next.push_back({touch.fingerId, touch.position, {}, TouchPhase::Stationary});
    }
  }
  for (Touch& touch : next) {
    if (touch.phase == TouchPhase::Began || !IsZero(touch.deltaPosition)) continue;
    for (const Touch& previous : frame_.touches) {
      if (previous.fingerId == touch.fingerId && IsLive(previous)) {
        touch.deltaPosition = touch.position - previous.position;
        break;
      }
    }
  }
  return next;
}

void Input::BeginFrame() {
  if (fed_) {
    InputFrame fed = std::move(*fed_);
    fed_.reset();
    Latch(std::move(fed));
    // Live feeding resumes from where the replayed frame left things.
    pending_ = Pending{};
    // Read after Latch has set them, so the next live press or release is judged against the
    // replayed state.
    pending_.position = frame_.pointerPosition;
    pending_.held = frame_.pointerHeld;
    pending_.keysHeld = keysHeld_;
    return;
  }

  InputFrame next;
  next.pointerPosition = pending_.position;
  next.pointerHeld = pending_.held;
  next.pointerPresses = pending_.presses;
  next.pointerReleases = pending_.releases;
  // A press that was released again before this frame: held now, up next.
  const bool deferPointerRelease = next.pointerPresses > 0 && !next.pointerHeld;
  // One click between frames gives presses 1, releases 1, held false: this frame reads held with 0
  // releases, and the release is counted in the next.
  if (deferPointerRelease) {
    next.pointerHeld = true;
    --next.pointerReleases;
  }

  std::vector<Key> deferredKeys;
  for (Key key : pending_.keyOrder) {
    const size_t i = Index(key);
    int releases = pending_.keyReleases[i];
    // Same split for keys: a tap has 1 press and 1 release, so it goes into keysPressed now and
    // its release drops to 0 here. A key that was held, let go and tapped has 2 releases, so it is
    // listed as released and pressed now, and released again next frame.
    if (pending_.keyPresses[i] > 0) {
      next.keysPressed.push_back(key);
      if (!pending_.keysHeld.test(i)) {
        deferredKeys.push_back(key);
        --releases;
      }
    }
    if (releases > 0) next.keysReleased.push_back(key);
  }
  next.touches = NextTouches();

  Latch(std::move(next));

  pending_.presses = 0;
  pending_.releases = deferPointerRelease ? 1 : 0;
  pending_.keyPresses.fill(0);
  pending_.keyReleases.fill(0);
  pending_.keyOrder.clear();
  pending_.touches.reset();
  // Has to follow the clearing above, which would wipe these releases. keysHeld already lacks the
  // keys, so only the event is counted again.
  for (Key key : deferredKeys) CountKeyEvent(key, pending_.keyReleases);
}

// When a release and a new press share a frame the pointer is held again, so only the new press is
// captured.
void Input::CapturePointer() {
  if (frame_.pointerHeld) pressCaptured_ = true;
  if (frame_.pointerReleases > 0 && !frame_.pointerHeld) releaseCaptured_ = true;
}

void Input::Latch(InputFrame frame) {
  frame_ = std::move(frame);
  // A release this frame ends the press that was held before it; a press
  // this frame (or no press at all) starts uncaptured.
  releaseCaptured_ = frame_.pointerReleases > 0 && pressCaptured_;
  // Cleared only after releaseCaptured_ has read it; the other way round, the release of a
  // captured press would reach game code.
  if (frame_.pointerPresses > 0 || !frame_.pointerHeld) pressCaptured_ = false;
  keysDown_.reset();
  keysUp_.reset();
  for (Key key : frame_.keysReleased) {
    if (IsValid(key)) keysUp_.set(Index(key));
  }
  for (Key key : frame_.keysPressed) {
    if (IsValid(key)) keysDown_.set(Index(key));
  }
  // A key both released and pressed in one frame was let go and pressed
  // again (a press then release is split over two frames), so it is held.
  keysHeld_ = (keysHeld_ & ~keysUp_) | keysDown_;
}

// A second call before BeginFrame replaces the first frame; they do not queue.
void Input::FeedFrame(const InputFrame& frame) { fed_ = frame; }

// Also resets touchSupported_, both capture flags and a fed frame not yet latched.
void Input::Clear() { *this = Input{}; }

}  // namespace engine
