#pragma once
#include <bitset>
#include <memory>
#include <optional>
#include <string>

#include "platform/input/Key.h"
#include "platform/math/Vector2.h"

#include "platform/window/backend/PointerBridge.h"

struct GLFWwindow;

namespace engine {

class Input;
class WebPage;

struct WindowSettings {
  int width = 540;  // a phone held upright
  int height = 960;
  bool fullscreen = false;  // the primary monitor at its own resolution
  bool visible = true;
  std::string title = "zombie-arena";
};

// A GLFW window with an OpenGL 3.3 core context (the GL ES 3.0 feature
// level), made current on the calling thread. Mouse, keys and resizes
// reach the engine's input whenever they come, to be read at the next
// frame: the left button is pointer 0 and finger 0, Escape is the device
// back key. In a browser the page's touches and mouse come instead.
class GlfwWindow {
 public:
  // Null with the reason in *error when no window can be had (no display).
  static std::unique_ptr<GlfwWindow> Open(const WindowSettings& settings, std::string* error);
  ~GlfwWindow();
  GlfwWindow(const GlfwWindow&) = delete;
  GlfwWindow& operator=(const GlfwWindow&) = delete;

  // Takes the events waiting into `input`, then feeds this frame's touch;
  // events that come later reach it too, for the next frame.
  void PollEvents(Input& input);
  bool shouldClose() const;
  // The window lost focus or was minimised since the last call: the app is
  // going to the background, where saved data must already be on disk.
  bool TakeBackgrounded();
  void RequestClose();
  void SwapBuffers();
  void SetVsync(bool on);
  // Asks for a new size in window units, as a user dragging its edge would.
  void SetSize(int width, int height);

  int framebufferWidth() const;
  int framebufferHeight() const;
  // Pixels an inch of the monitor the window is on, or 0 when it is not known.
  float dpi() const;
  // Pixels at the left, top, right and bottom that the device covers, when it says.
  struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
  };
  std::optional<Insets> safeAreaInsets() const;

  // The engine's key for a GLFW key code, if it has one.
  static std::optional<Key> KeyFor(int glfwKey);
  // A cursor position (window coordinates from the top left) in
  // framebuffer pixels from the bottom left.
  static Vector2 ToPixels(double x, double y, int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

 private:
  explicit GlfwWindow(GLFWwindow* window);
  static void OnCursor(GLFWwindow* window, double x, double y);
  static void OnButton(GLFWwindow* window, int button, int action, int mods);
  static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
  static void OnFocus(GLFWwindow* window, int focused);
  static void OnIconify(GLFWwindow* window, int iconified);
  static void OnWindowSize(GLFWwindow* window, int width, int height);
  static void OnFramebufferSize(GLFWwindow* window, int width, int height);
  static void OnMove(GLFWwindow* window, int x, int y);
  static void OnContentScale(GLFWwindow* window, float x, float y);
  static float MonitorDpi(GLFWwindow* window);

  GLFWwindow* window_;
  Input* input_ = nullptr;  // from the first PollEvents on
  PointerBridge pointer_;
#if defined(__EMSCRIPTEN__)
  std::unique_ptr<WebPage> page_;
#endif
  std::bitset<kKeyCount> keysHeld_;  // to let go of them when the window loses focus
  bool backgrounded_ = false;
  int windowWidth_ = 1, windowHeight_ = 1, pixelWidth_ = 0, pixelHeight_ = 0;  // as last reported
  float dpi_ = 0;  // of the monitor the window was last seen on
};

}  // namespace engine
