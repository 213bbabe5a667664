#pragma once
#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/System.h"

namespace engine {

class GameUI;
class Window;

// The world's windows as a whole: the game UI in charge, the windows open
// now in the order they opened, the window stack, and the device back key.
//
// The back key, while its handling is on, closes the topmost window (by the
// player, animated): the latest window on the stack, else the latest open
// one. With no window open it runs the exit behaviour (by default the
// application quits); while a window is still fading out it does nothing.
class WindowManager : public System {
 public:
  explicit WindowManager(World& world);

  // The first game UI to register is in charge while it lives.
  GameUI* gameUI() const;
  void Register(GameUI& ui);
  void Unregister(const GameUI& ui);

  // Window calls this as it opens; the directory puts windows on the stack.
  void NoteOpened(Window& window);
  void PushOnStack(Window& window);

  // Open windows, oldest first.
  std::vector<Window*> openWindows() const;
  // Into a list the caller keeps, so a look every frame reuses its storage.
  void openWindows(std::vector<Window*>& out) const;
  // Stacked windows still open, bottom first.
  std::vector<Window*> windowStack() const;
  Window* topmostWindow() const;

  // Closes every open window at once, without animation, as the game
  // (topmost first), and ends the fades of those closing.
  void CloseAllWindows();
  // The same for every window but `keep`.
  void CloseOtherWindows(const Window& keep);

  bool backKeyEnabled() const { return backKeyEnabled_; }
  void SetBackKeyEnabled(bool enabled) { backKeyEnabled_ = enabled; }
  void SetExitBehaviour(std::function<void()> exit);
  // What one press of the back key does; false when it did nothing.
  bool HandleBackKey();

  void InputReady() override;

 private:
  void Prune();
  void CloseAllBut(const Window* keep);

  Ref<GameUI> gameUI_;
  std::vector<Ref<Window>> open_;  // open or fading out
  std::vector<Ref<Window>> stack_;
  std::function<void()> exit_;
  bool backKeyEnabled_ = true;
};

}  // namespace engine
