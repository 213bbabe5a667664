#include "platform/app/backend/WindowedApp.h"

#include <chrono>
#include <cstdio>
#include <thread>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include "platform/file/web/BrowserStore.h"
#include "platform/packages/haptics/Haptics.h"
#include "platform/packages/haptics/web/VibrationHapticDevice.h"
#endif

#include "platform/audio/AudioSystem.h"
#include "platform/audio/backend/OpenAlDevice.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/backend/Gl.h"
#include "platform/render/backend/GlRenderer.h"
#include "platform/ui/backend/GlyphAtlas.h"
#include "platform/ui/backend/GlyphTexture.h"
#include "platform/ui/backend/UiRenderer.h"
#include "platform/window/backend/GlfwWindow.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

WindowedApp::WindowedApp(World& world, WindowedOptions options)
    : world_(world), options_(std::move(options)), loop_(world) {}

// GL objects go while the window's context still lives.
WindowedApp::~WindowedApp() {
  ui_.reset();
  renderer_.reset();
  glyphs_.reset();
  window_.reset();
}

bool WindowedApp::Open(std::string* error) {
  if (window_) return true;
  WindowSettings settings;
  settings.width = options_.width;
  settings.height = options_.height;
  settings.fullscreen = options_.fullscreen;
  window_ = GlfwWindow::Open(settings, error);
  if (!window_) return false;
  // A benchmark or a screenshot runs flat out; a played game waits for the display.
  window_->SetVsync(!options_.stats && options_.framesToRender() == 0);
  if (const float dpi = window_->dpi(); dpi > 0) world_.screen().SetDpi(dpi);
  // A scene built after this wakes at the window's size, not the default's.
  if (window_->framebufferWidth() > 0 && window_->framebufferHeight() > 0) {
    world_.screen().SetSize(window_->framebufferWidth(), window_->framebufferHeight());
  }

  atlas_ = std::make_unique<GlyphAtlas>(world_.app().contentPath());
  glyphs_ = std::make_unique<GlyphTexture>();
  renderer_ = std::make_unique<GlRenderer>(*atlas_, *glyphs_);
  ui_ = std::make_unique<UiRenderer>(*atlas_, *glyphs_);
  if (!renderer_->ready() || !ui_->ready()) {
    if (error) *error = "the GL could not build its shaders (see the log)";
    ui_.reset();
    renderer_.reset();
    glyphs_.reset();
    window_.reset();
    return false;
  }
  world_.service<AudioSystem>().SetDevice(std::make_unique<OpenAlDevice>());
#if defined(__EMSCRIPTEN__)
  KeepInBrowserStore(world_.dataFolder());
  world_.service<Haptics>().SetDevice(std::make_unique<VibrationHapticDevice>());
#endif
  return true;
}

bool WindowedApp::Frame(float realDeltaSeconds) {
  if (!window_) return false;
  // A caller driving frames itself (a benchmark, a test) gets the stats too.
  const Clock::time_point polled = Clock::now();
  window_->PollEvents(world_.input());
  // Going to the background may be the last the game sees of the process.
  if (window_->TakeBackgrounded()) world_.FlushSavedData();
  if (beforeFrame) beforeFrame(world_);
  const int width = window_->framebufferWidth(), height = window_->framebufferHeight();
  // A minimised window has no pixels; the screen keeps its last size then.
  if (width > 0 && height > 0) world_.screen().SetSize(width, height);
  if (const auto& insets = options_.safeAreaInsets) {
    world_.screen().SetSafeAreaInsets(static_cast<float>(insets->left), static_cast<float>(insets->top),
                                      static_cast<float>(insets->right), static_cast<float>(insets->bottom));
  } else if (const auto device = window_->safeAreaInsets()) {
    world_.screen().SetSafeAreaInsets(device->left, device->top, device->right, device->bottom);
  }
  // The density follows the window from one monitor, or one zoom, to another.
  if (const float dpi = window_->dpi(); dpi > 0) world_.screen().SetDpi(dpi);

  const Clock::time_point start = Clock::now();
  loop_.Frame(realDeltaSeconds);
  const Clock::time_point updated = Clock::now();

  drawCalls_ = 0;
  const bool drawing = width > 0 && height > 0;
  if (drawing) renderer_->Prepare(world_, width, height);
  const Clock::time_point prepared = Clock::now();
  // The last frame goes to the screen only now: a software GL has been
  // rasterising it on threads of its own while this frame was worked out.
  Present();
  const Clock::time_point presented = Clock::now();
  if (drawing) {
    glViewport(0, 0, width, height);
    drawCalls_ += renderer_->Submit(world_);
    drawCalls_ += ui_->Draw(world_, width, height);
    if (captureNext_) capture_ = FramebufferCapture::Read(width, height);
    // Sets the rasterising going now rather than at the swap.
    glFlush();
    unpresented_ = true;
  }
  captureNext_ = false;
  const Clock::time_point drawn = Clock::now();
  stats_.AddPhases(Milliseconds(updated - start), Milliseconds((prepared - updated) + (drawn - presented)),
                   Milliseconds(presented - prepared));
  stats_.Add(Milliseconds(drawn - polled), drawCalls_);
  return !window_->shouldClose() && !world_.app().quitRequested();
}

void WindowedApp::Present() {
  if (!unpresented_) return;
  window_->SwapBuffers();
  unpresented_ = false;
}

int WindowedApp::Run() {
  std::string error;
  if (!Open(&error)) {
    std::fprintf(stderr, "zombie-arena: %s\n", error.c_str());
    return 1;
  }
#if defined(__EMSCRIPTEN__)
  // The page owns the loop: the browser calls a frame at each refresh of the
  // display and none while the page is hidden. This does not return; the
  // caller's objects stay alive for the page's life.
  lastFrame_ = statsSince_ = Clock::now();
  emscripten_set_main_loop_arg([](void* self) { static_cast<WindowedApp*>(self)->PageFrame(); }, this, 0, true);
#endif
  const int frames = options_.framesToRender();
  const bool fixedStep = !options_.screenshot.empty();
  Clock::time_point last = Clock::now();
  for (int frame = 0; frames == 0 || frame < frames; ++frame) {
    const Clock::time_point start = Clock::now();
    const float delta = fixedStep ? 1.f / 60.f : static_cast<float>(Milliseconds(start - last) / 1000.0);
    last = start;
    if (fixedStep && frame == frames - 1) RequestCapture();
    const bool goOn = Frame(frame == 0 && !fixedStep ? 1.f / 60.f : delta);
    const Clock::time_point end = Clock::now();
    if (!goOn) break;
    // The game's frame-rate wish holds where the display does not pace the loop.
    const int target = world_.app().targetFrameRate();
    if (!fixedStep && target > 0) {
      const auto budget = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
      if (end - start < budget) std::this_thread::sleep_until(start + budget);
    }
  }
  Present();
  int code = 0;
  if (!options_.screenshot.empty()) {
    if (!FramebufferCapture::WritePng(capture_, options_.screenshot, &error)) {
      std::fprintf(stderr, "zombie-arena: the screenshot '%s' was not written: %s\n",
                   options_.screenshot.string().c_str(), error.c_str());
      code = 1;
    }
  }
  if (options_.stats) std::printf("%s\n", stats_.Report().c_str());
  return code;
}

#if defined(__EMSCRIPTEN__)
void WindowedApp::PageFrame() {
  const Clock::time_point start = Clock::now();
  const float delta = static_cast<float>(Milliseconds(start - lastFrame_) / 1000.0);
  lastFrame_ = start;
  const bool goOn = Frame(delta);
  // The page's loading screen, and anyone timing the start, wait for this.
  if (!firstFrameShown_) {
    firstFrameShown_ = true;
    EM_ASM({ Module['firstFrameAt'] = performance.now(); if (Module['onFirstFrame']) Module['onFirstFrame'](); });
  }
  // Percentiles every ten seconds of frames rather than at an exit a page never has.
  if (options_.stats && Milliseconds(start - statsSince_) >= 10000.0) {
    if (stats_.frames() > 1) std::printf("%s\n", stats_.Report().c_str());
    stats_ = FrameStats{};
    statsSince_ = start;
  }
  if (!goOn) emscripten_cancel_main_loop();
}
#endif

}  // namespace engine
