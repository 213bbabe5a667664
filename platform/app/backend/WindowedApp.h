#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/backend/FrameStats.h"
#include "platform/app/backend/WindowedOptions.h"
#include "platform/loop/Loop.h"
#include "platform/render/backend/FramebufferCapture.h"

namespace engine {

class GlRenderer;
class GlfwWindow;
class GlyphAtlas;
class GlyphTexture;
class UiRenderer;
class World;

// The world in a real window. Each frame: the window's events go into the
// world's input (the mouse as pointer 0 and finger 0, Escape as the back
// key), the screen takes the framebuffer's size, one engine frame runs,
// then the render state is drawn through the main camera and the
// screen-space canvases over it. A frame reaches the screen during the
// next one, once that one's engine frame has run (or when Run ends). Sound
// goes to an OpenAL device.
//
//   engine::WindowedApp app(world, options);
//   return app.Run();
class WindowedApp {
 public:
  explicit WindowedApp(World& world, WindowedOptions options = {});
  ~WindowedApp();
  WindowedApp(const WindowedApp&) = delete;
  WindowedApp& operator=(const WindowedApp&) = delete;

  // Opens the window, the drawing and the sound device, and gives the
  // screen the window's size. False, with the reason, when there is no
  // display or the GL cannot draw.
  bool Open(std::string* error);
  // One frame of `realDeltaSeconds`. False once the window is closing or
  // the game asked to quit.
  bool Frame(float realDeltaSeconds);
  // Open, then frames on real time until the window closes (or the flags'
  // frame count, on a fixed 1/60 s for a screenshot); writes the
  // screenshot and prints the stats the flags ask for. The exit code: 0,
  // or 1 when no window opened or the screenshot could not be written.
  int Run();

  // Runs after the window's input is in and before the engine frame: a bot
  // at the controls feeds its input here.
  std::function<void(World&)> beforeFrame;

  // The next Frame keeps a picture of what it drew.
  void RequestCapture() { captureNext_ = true; }
  const CapturedImage& lastCapture() const { return capture_; }
  int drawCalls() const { return drawCalls_; }  // of the last frame
  const FrameStats& stats() const { return stats_; }
  GlfwWindow* window() const { return window_.get(); }
  GlRenderer* renderer() const { return renderer_.get(); }
  UiRenderer* ui() const { return ui_.get(); }

 private:
  World& world_;
  WindowedOptions options_;
  Loop loop_;
  std::unique_ptr<GlfwWindow> window_;
  std::unique_ptr<GlyphAtlas> atlas_;
  std::unique_ptr<GlyphTexture> glyphs_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<UiRenderer> ui_;
  FrameStats stats_;
  // Swaps in the frame drawn last, if it is not on the screen yet.
  void Present();
  bool unpresented_ = false;
#if defined(__EMSCRIPTEN__)
  void PageFrame();
  std::chrono::steady_clock::time_point lastFrame_;
  std::chrono::steady_clock::time_point statsSince_;
  bool firstFrameShown_ = false;
#endif
  CapturedImage capture_;
  int drawCalls_ = 0;
  bool captureNext_ = false;
};

}  // namespace engine
