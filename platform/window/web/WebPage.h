#pragma once
#include <optional>

#include "platform/input/TouchBridge.h"
#include "platform/math/Vector2.h"
#include "platform/window/backend/PointerBridge.h"

namespace engine {

class Input;

// The page around the browser build's canvas. The canvas takes its CSS size
// times the device pixel ratio in pixels, following resizes and rotation;
// touches come from the page's own touch events (every finger, with its
// position), the mouse from its mouse events for desktops. Events arrive
// between frames and wait for the next Feed. Losing focus or being hidden
// lets go of every finger; the browser's back gesture is the back key.
class WebPage {
 public:
  struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
  };

  WebPage();
  ~WebPage();
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  // Once a frame: sizes the canvas, then this frame's touches, mouse and keys.
  void Feed(Input& input);

  int width() const { return width_; }
  int height() const { return height_; }
  // Pixels a CSS inch (96 CSS pixels) at the page's pixel ratio.
  float dpi() const { return static_cast<float>(96.0 * ratio_); }
  // What the notch, the rounded corners and the home indicator cover, in pixels.
  Insets safeAreaInsets() const { return insets_; }

 private:
  static int OnTouch(int type, const void* event, void* self);
  static int OnMouse(int type, const void* event, void* self);
  Vector2 ToPixels(long cssX, long cssY) const;
  void Resize();

  Input* input_ = nullptr;  // from the first Feed on
  TouchBridge touches_;
  PointerBridge mouse_;
  int width_ = 1;
  int height_ = 1;
  double cssWidth_ = 1;
  double cssHeight_ = 1;
  double ratio_ = 1;
  Insets insets_;
};

}  // namespace engine
