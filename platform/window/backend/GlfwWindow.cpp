/*
 * Opens one GLFW window with its GL context and passes its events to the engine's input. Open
 * installs static callbacks that find their object through the window's user pointer; PollEvents
 * names the Input they write to, and until its first call pointer and key events are dropped. On
 * the desktop, sizes and density are cached from callbacks, and cursor positions are converted
 * with those cached sizes. In a browser a WebPage supplies the pointer, sizes, density and insets
 * instead, while keys, focus and minimising still come through GLFW.
 */
#include "platform/window/backend/GlfwWindow.h"

#include <utility>

#include <GLFW/glfw3.h>

#include <optional>

#include "platform/input/Input.h"
#include "platform/input/Key.h"

#if defined(__EMSCRIPTEN__)
#include "platform/window/web/WebPage.h"
#endif

namespace engine {
namespace {

std::string& LastGlfwError() {
  static std::string message;  // GLFW reports errors through a plain function
  return message;
}

void OnGlfwError(int code, const char* description) {
  // GLFW only lends the description for the length of the callback, so it is copied into the
  // string.
  LastGlfwError() = description ? description : ("GLFW error " + std::to_string(code));
}

}  // namespace

std::optional<Key> GlfwWindow::KeyFor(int key) {
  // The ranges are mapped by offset, so Key must keep its letters, digits and function keys in
  // unbroken runs: GLFW_KEY_C is 2 past GLFW_KEY_A and becomes Key::A + 2.
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return static_cast<Key>(static_cast<int>(Key::A) + (key - GLFW_KEY_A));
  if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) {
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + (key - GLFW_KEY_0));
  }
  if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (key - GLFW_KEY_F1));
  }
  switch (key) {
    case GLFW_KEY_SPACE: return Key::Space;
    case GLFW_KEY_ESCAPE: return Key::Escape;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER: return Key::Return;
    case GLFW_KEY_BACKSPACE: return Key::Backspace;
    case GLFW_KEY_TAB: return Key::Tab;
    case GLFW_KEY_UP: return Key::Up;
    case GLFW_KEY_DOWN: return Key::Down;
    case GLFW_KEY_LEFT: return Key::Left;
    case GLFW_KEY_RIGHT: return Key::Right;
    default: return std::nullopt;
  }
}

// Scales from window units to pixels and turns y upside down. In a 540 by 960 window with a 1080
// by 1920 framebuffer, the cursor at (100, 200) becomes (200, 1920 - 400) = (200, 1520). A window
// side of 0 uses a scale of 1 rather than dividing by zero.
Vector2 GlfwWindow::ToPixels(double x, double y, int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  const double sx = windowWidth > 0 ? static_cast<double>(pixelWidth) / windowWidth : 1.0;
  const double sy = windowHeight > 0 ? static_cast<double>(pixelHeight) / windowHeight : 1.0;
  return {static_cast<float>(x * sx), static_cast<float>(pixelHeight - y * sy)};
}

namespace {

GlfwWindow* Self(GLFWwindow* window) { return static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window)); }

}  // namespace

std::unique_ptr<GlfwWindow> GlfwWindow::Open(const WindowSettings& settings, std::string* error) {
  // GLFW allows this before glfwInit, and it must be so for a failed init to leave its reason.
  // Clearing the message keeps an earlier failure from being reported as this one.
  glfwSetErrorCallback(OnGlfwError);
  LastGlfwError().clear();
  if (!glfwInit()) {
    if (error) *error = "no window system: " + (LastGlfwError().empty() ? std::string("glfwInit failed") : LastGlfwError());
    return nullptr;
  }
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, settings.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  GLFWmonitor* monitor = nullptr;
  int width = settings.width, height = settings.height;
  if (settings.fullscreen) {
    monitor = glfwGetPrimaryMonitor();
    // Without a primary monitor the window opens as an ordinary one at the size in the settings,
    // since a null monitor means windowed to GLFW.
    if (const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr) {
      width = mode->width;
      height = mode->height;
    }
  }
  GLFWwindow* window = glfwCreateWindow(width, height, settings.title.c_str(), monitor, nullptr);
  if (!window) {
    if (error) *error = "no window: " + (LastGlfwError().empty() ? std::string("glfwCreateWindow failed") : LastGlfwError());
    glfwTerminate();
    return nullptr;
  }
  glfwMakeContextCurrent(window);
  // The constructor is private, so make_unique cannot reach it. The object stays at one heap
  // address when the unique_ptr is handed on, which keeps the user pointer below valid.
  std::unique_ptr<GlfwWindow> made(new GlfwWindow(window));
  glfwSetWindowUserPointer(window, made.get());
#if defined(__EMSCRIPTEN__)
  made->page_ = std::make_unique<WebPage>();
#else
  glfwSetCursorPosCallback(window, OnCursor);
  glfwSetMouseButtonCallback(window, OnButton);
  // The callbacks tell only of later changes, so the first values are asked for here.
  glfwGetWindowSize(window, &made->windowWidth_, &made->windowHeight_);
  glfwGetFramebufferSize(window, &made->pixelWidth_, &made->pixelHeight_);
  made->dpi_ = MonitorDpi(window);
  glfwSetWindowSizeCallback(window, OnWindowSize);
  glfwSetFramebufferSizeCallback(window, OnFramebufferSize);
  glfwSetWindowPosCallback(window, OnMove);
  glfwSetWindowContentScaleCallback(window, OnContentScale);
#endif
  glfwSetKeyCallback(window, OnKey);
  glfwSetWindowFocusCallback(window, OnFocus);
  glfwSetWindowIconifyCallback(window, OnIconify);
  glfwSwapInterval(1);
  return made;
}

GlfwWindow::GlfwWindow(GLFWwindow* window) : window_(window) {}

GlfwWindow::~GlfwWindow() {
#if defined(__EMSCRIPTEN__)
  // Members would otherwise be destroyed after this body, when the window and GLFW are already
  // gone.
  page_.reset();
#endif
  glfwDestroyWindow(window_);
  // This ends GLFW for the whole process and destroys any other window, so only one GlfwWindow may
  // exist at a time.
  glfwTerminate();
}

// The input stays attached: a window system may call back outside the poll
// (a browser always does), and those events belong to the next frame.
void GlfwWindow::PollEvents(Input& input) {
  // Set before polling because the callbacks run inside glfwPollEvents. The pointer is kept, so
  // the Input must outlive the window's use of it.
  input_ = &input;
  glfwPollEvents();
#if defined(__EMSCRIPTEN__)
  page_->Feed(input);
#else
  pointer_.Feed(input);
#endif
}

void GlfwWindow::OnCursor(GLFWwindow* window, double x, double y) {
  GlfwWindow* self = Self(window);
  if (!self || !self->input_) return;
  self->pointer_.Move(*self->input_, ToPixels(x, y, self->windowWidth_, self->windowHeight_, self->pixelWidth_,
                                              self->pixelHeight_));
}

// Sizes and the density are kept as the window system reports them: asking
// it each frame waits for the display server to finish the picture sent
// before (under a virtual display, milliseconds of copying a large one).
void GlfwWindow::OnWindowSize(GLFWwindow* window, int width, int height) {
  if (GlfwWindow* self = Self(window)) self->windowWidth_ = width, self->windowHeight_ = height;
}

void GlfwWindow::OnFramebufferSize(GLFWwindow* window, int width, int height) {
  if (GlfwWindow* self = Self(window)) self->pixelWidth_ = width, self->pixelHeight_ = height;
}

// Moved, perhaps to another monitor, or the monitor's scale changed.
void GlfwWindow::OnMove(GLFWwindow* window, int, int) {
  if (GlfwWindow* self = Self(window)) self->dpi_ = MonitorDpi(window);
}

void GlfwWindow::OnContentScale(GLFWwindow* window, float, float) { OnMove(window, 0, 0); }

float GlfwWindow::MonitorDpi(GLFWwindow* window) {
  GLFWmonitor* monitor = glfwGetWindowMonitor(window);
  if (!monitor) monitor = glfwGetPrimaryMonitor();
  const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
  int widthMm = 0, heightMm = 0;
  if (monitor) glfwGetMonitorPhysicalSize(monitor, &widthMm, &heightMm);
  if (!mode || widthMm <= 0) return 0;
  // Width alone decides: 1920 pixels over 508 mm is 1920 / 20 inches = 96. An unknown mode or
  // physical width has already returned 0.
  return static_cast<float>(mode->width) / (static_cast<float>(widthMm) / 25.4f);
}

void GlfwWindow::OnButton(GLFWwindow* window, int button, int action, int) {
  GlfwWindow* self = Self(window);
  if (!self || !self->input_ || button != GLFW_MOUSE_BUTTON_LEFT) return;
  if (action == GLFW_PRESS) self->pointer_.Press(*self->input_);
  if (action == GLFW_RELEASE) self->pointer_.Release(*self->input_);
}

void GlfwWindow::OnKey(GLFWwindow* window, int key, int, int action, int) {
  GlfwWindow* self = Self(window);
  if (!self || !self->input_ || action == GLFW_REPEAT) return;
  const std::optional<Key> mapped = KeyFor(key);
  if (!mapped) return;
  const bool pressed = action == GLFW_PRESS;
  // Remembered by engine key, not GLFW code, so that OnFocus can release what is still down.
  self->keysHeld_.set(static_cast<std::size_t>(*mapped), pressed);
  pressed ? self->input_->PressKey(*mapped) : self->input_->ReleaseKey(*mapped);
}

// A press held while the window loses focus would never see its release.
void GlfwWindow::OnFocus(GLFWwindow* window, int focused) {
  GlfwWindow* self = Self(window);
  // Noted before the input_ test, so a loss of focus ahead of the first PollEvents still counts.
  if (self && !focused) self->backgrounded_ = true;
  if (!self || !self->input_ || focused) return;
  self->pointer_.Release(*self->input_);
  for (int k = 0; k < kKeyCount; ++k) {
    if (self->keysHeld_.test(static_cast<std::size_t>(k))) self->input_->ReleaseKey(static_cast<Key>(k));
  }
  self->keysHeld_.reset();
}

void GlfwWindow::OnIconify(GLFWwindow* window, int iconified) {
  if (GlfwWindow* self = Self(window); self && iconified) self->backgrounded_ = true;
}

// Reading clears the flag, so a minimise that also takes the focus is reported once if both come
// before the call. A second caller would find false.
bool GlfwWindow::TakeBackgrounded() { return std::exchange(backgrounded_, false); }

bool GlfwWindow::shouldClose() const { return glfwWindowShouldClose(window_); }
// Only raises the flag that shouldClose reads; the window lives on until the destructor.
void GlfwWindow::RequestClose() { glfwSetWindowShouldClose(window_, GLFW_TRUE); }
void GlfwWindow::SwapBuffers() { glfwSwapBuffers(window_); }
// Acts on the context current on the calling thread, so call it where the window's context is
// current.
void GlfwWindow::SetVsync(bool on) { glfwSwapInterval(on ? 1 : 0); }
// The cached sizes are not touched here; on the desktop they follow through the size callbacks.
void GlfwWindow::SetSize(int width, int height) { glfwSetWindowSize(window_, width, height); }

int GlfwWindow::framebufferWidth() const {
#if defined(__EMSCRIPTEN__)
  // The cached size is not filled in a browser, where Open installs no size callbacks.
  return page_->width();
#endif
  return pixelWidth_;
}

int GlfwWindow::framebufferHeight() const {
#if defined(__EMSCRIPTEN__)
  return page_->height();
#endif
  return pixelHeight_;
}

std::optional<GlfwWindow::Insets> GlfwWindow::safeAreaInsets() const {
#if defined(__EMSCRIPTEN__)
  const WebPage::Insets i = page_->safeAreaInsets();
  return Insets{i.left, i.top, i.right, i.bottom};
#else
  // No value means that nothing is known of covered edges, which differs from four insets of 0.
  return std::nullopt;
#endif
}

float GlfwWindow::dpi() const {
#if defined(__EMSCRIPTEN__)
  return page_->dpi();
#endif
  return dpi_;
}

}  // namespace engine
