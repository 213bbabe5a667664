#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <vector>

#include "platform/input/InputFrame.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

namespace engine {

// Pointer 0, touches and keys. A backend (or a test, or the bot) feeds it
// between frames; BeginFrame latches what was fed, and the readings stay
// fixed for the whole frame.
//
// Nothing fed between two frames is lost: a press and release that both
// come before the next BeginFrame read as down (and held) in that frame and
// up in the one after. Keys behave the same, which is all TapKey is.
class Input {
 public:
  // Reading: valid for the whole frame after BeginFrame. A press the UI has
  // captured (below) reads as no press here.
  bool pointerDown() const { return pointerRawDown() && !pressCaptured_; }  // pointer 0 went down this frame
  bool pointerHeld() const { return pointerRawHeld() && !pressCaptured_; }
  bool pointerUp() const { return pointerRawUp() && !releaseCaptured_; }  // went up this frame
  Vector2 pointerPosition() const { return frame_.pointerPosition; }  // pixels, origin bottom-left

  // Pointer capture. The UI routes presses before game code runs; a press
  // that lands on a button or another UI target belongs to the UI, so it
  // calls CapturePointer() and pointerDown/Held/Up read false for the rest
  // of that press, its release frame included. The next press starts
  // uncaptured. The raw readings ignore capture: they are for the UI itself.
  // Touches are not affected.
  void CapturePointer();
  bool pointerCaptured() const { return pressCaptured_ || releaseCaptured_; }
  bool pointerRawDown() const { return frame_.pointerPresses > 0; }
  bool pointerRawHeld() const { return frame_.pointerHeld; }
  bool pointerRawUp() const { return frame_.pointerReleases > 0; }

  int touchCount() const { return static_cast<int>(frame_.touches.size()); }
  // Throws std::out_of_range for an index outside [0, touchCount()).
  const Touch& GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return frame_.touches; }

  bool GetKeyDown(Key key) const { return Test(keysDown_, key); }
  bool GetKey(Key key) const { return Test(keysHeld_, key); }
  bool GetKeyUp(Key key) const { return Test(keysUp_, key); }
  bool backKeyDown() const { return GetKeyDown(Key::Escape); }

  // The device has a touch screen: hints that name keys have no place on
  // it. A backend says so when it knows; the first real touch says so too.
  bool touchSupported() const { return touchSupported_; }
  void SetTouchSupported(bool supported) { touchSupported_ = supported; }

  // Feeding; takes effect at the next BeginFrame. Non-finite positions are
  // ignored: they would poison every ray cast from the pointer.
  void MovePointer(Vector2 position);
  void PressPointer();
  void ReleasePointer();
  void SetPointer(Vector2 position, bool held);
  // The backend's touches for the next frame (fingerId, position, phase); a
  // zero deltaPosition is worked out from the previous frame's touch with
  // the same finger. Without a new set, live touches carry over as
  // stationary and ended ones go.
  void SetTouches(std::vector<Touch> touches);
  void PressKey(Key key);
  void ReleaseKey(Key key);
  void TapKey(Key key);  // press now, release at the frame after

  // The frame boundary: the engine loop calls this once per frame.
  void BeginFrame();
  const InputFrame& lastFrame() const { return frame_; }  // what BeginFrame latched, for recording
  // Replay: the next BeginFrame latches exactly this frame, dropping
  // whatever was fed live since the last one.
  void FeedFrame(const InputFrame& frame);
  void Clear();

 private:
  bool touchSupported_ = false;
  using KeySet = std::bitset<kKeyCount>;

  struct Pending {
    Vector2 position;
    bool held = false;
    int presses = 0;
    int releases = 0;
    KeySet keysHeld;
    std::array<int, kKeyCount> keyPresses{};
    std::array<int, kKeyCount> keyReleases{};
    std::vector<Key> keyOrder;  // each key once, in the order its first event came
    std::optional<std::vector<Touch>> touches;
  };

  static bool Test(const KeySet& set, Key key);
  void Latch(InputFrame frame);
  std::vector<Touch> NextTouches();
  void CountKeyEvent(Key key, std::array<int, kKeyCount>& counts);

  InputFrame frame_;
  KeySet keysHeld_;
  KeySet keysDown_;
  KeySet keysUp_;
  Pending pending_;
  std::optional<InputFrame> fed_;
  bool pressCaptured_ = false;    // the press now held (or begun this frame) is the UI's
  bool releaseCaptured_ = false;  // the press released this frame was the UI's
};

}  // namespace engine
