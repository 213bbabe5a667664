#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/events/Callback.h"
#include "platform/packages/tween/Tween.h"
#include "platform/packages/windows/UiNode.h"
#include "platform/packages/windows/WindowCloseMode.h"
#include "platform/packages/windows/WindowOpenMode.h"

namespace engine {

class AudioClip;
class CanvasGroup;
class WindowParameters;

// A window of the game's user interface: a node that the window directory
// opens by its id with parameters, and that reports when it has closed.
// Windows are reused: every opening initialises the window again.
//
// A window's open and close may be animated: a fade of its canvas group on
// unscaled time (so it runs while the game is paused). A window closed
// without animation has hidden itself and delivered its closed notification
// before Close returns; an animated close does both when the fade ends. A
// window stops being open as Close begins, and takes no presses while it fades out.
class Window : public UiNode {
 public:
  float fadeDuration = 0.25f;
  // Played at an opening that asks for sound; null: the game UI's window sound.
  std::shared_ptr<AudioClip> openSound;

  // (window, close mode, animated): the window has closed.
  Callback<Window&, WindowCloseMode, bool> closed;
  // The window's content changed while it is open (the onRefreshed of Initialize).
  Callback<Window&> refreshed;

  // Before the window opens, with the parameters of this opening. False
  // keeps the window closed. Overrides call this first.
  virtual bool Initialize(WindowOpenMode openMode, const WindowParameters& parameters,
                          std::function<void()> onRefreshed);
  // Shows the window. Overrides call this first.
  virtual void Open(const std::string& sourceForAnalytics, bool playSound, bool playAnimation);
  // Does nothing for a window that is not open. Overrides call this first.
  virtual void Close(WindowCloseMode mode, bool animate);

  bool isOpen() const { return open_; }
  // Fading out after an animated Close.
  bool closing() const { return closing_; }
  WindowOpenMode openMode() const { return openMode_; }
  const std::string& sourceForAnalytics() const { return source_; }

  // Ends a fade-out at once: the window hides and reports its (animated) close now.
  void FinishClosing();

 protected:
  // For subclasses whose content changes while open.
  void NotifyRefreshed();

 private:
  CanvasGroup& Group();
  void EndClose(WindowCloseMode mode, bool animated);

  std::function<void()> onRefreshed_;
  std::string source_;
  Tween fade_;
  WindowOpenMode openMode_ = WindowOpenMode::Single;
  WindowCloseMode closingMode_ = WindowCloseMode::NotUserControlled;
  bool open_ = false;
  bool closing_ = false;
};

}  // namespace engine
