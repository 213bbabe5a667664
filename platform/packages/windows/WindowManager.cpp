/*
 * Tracks windows in two lists of Refs: open_ in opening order, including those fading out, and
 * stack_ for those asked to be stacked. Windows add themselves through NoteOpened but are not
 * removed as they close; Prune drops stale entries before the lists are changed or relied on, and
 * the read methods filter for themselves. The back key picks its window from both lists, and
 * closing in bulk works through open_ from the newest.
 */
#include "platform/packages/windows/WindowManager.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/packages/windows/GameUI.h"
#include "platform/packages/windows/Window.h"

namespace engine {

namespace {

void Remove(std::vector<Ref<Window>>& list, const Window& window) {
  std::erase_if(list, [&window](const Ref<Window>& ref) { return ref.get() == &window; });
}

}  // namespace

WindowManager::WindowManager(World& world) : System(world), exit_([&world] { world.app().Quit(); }) {}

GameUI* WindowManager::gameUI() const { return gameUI_.get(); }

void WindowManager::Register(GameUI& ui) {
  if (!gameUI_ || gameUI_->destroying()) gameUI_ = &ui;
}

void WindowManager::Unregister(const GameUI& ui) {
  // A second UI that was never put in charge can go away without clearing the one that is.
  if (gameUI_.get() == &ui) gameUI_ = nullptr;
}

void WindowManager::NoteOpened(Window& window) {
  Prune();
  // A reopened window loses its old place and goes to the end: with A and B open, closing and
  // reopening A gives B, A.
  Remove(open_, window);
  Remove(stack_, window);
  open_.emplace_back(&window);
}

void WindowManager::PushOnStack(Window& window) {
  Remove(stack_, window);
  if (window.isOpen()) stack_.emplace_back(&window);
}

// The lists differ on purpose. A fading window stays in open_, so its fade can be ended early and
// the back key knows of it, but it leaves stack_ as soon as its close begins.
void WindowManager::Prune() {
  auto gone = [](const Ref<Window>& ref) {
    const Window* w = ref.get();
    return !w || (!w->isOpen() && !w->closing());
  };
  std::erase_if(open_, gone);
  std::erase_if(stack_, [](const Ref<Window>& ref) { return !ref || !ref->isOpen(); });
}

std::vector<Window*> WindowManager::openWindows() const {
  std::vector<Window*> found;
  openWindows(found);
  return found;
}

void WindowManager::openWindows(std::vector<Window*>& out) const {
  out.clear();
  for (const Ref<Window>& ref : open_)
    if (Window* w = ref.get(); w && w->isOpen()) out.push_back(w);
}

std::vector<Window*> WindowManager::windowStack() const {
  std::vector<Window*> found;
  for (const Ref<Window>& ref : stack_)
    if (Window* w = ref.get(); w && w->isOpen()) found.push_back(w);
  return found;
}

Window* WindowManager::topmostWindow() const {
  const std::vector<Window*> stacked = windowStack();
  // The stack outranks opening order: if A is stacked and B opens later without being stacked, A
  // is still topmost.
  if (!stacked.empty()) return stacked.back();
  const std::vector<Window*> open = openWindows();
  return open.empty() ? nullptr : open.back();
}

void WindowManager::CloseAllWindows() { CloseAllBut(nullptr); }

void WindowManager::CloseOtherWindows(const Window& keep) { CloseAllBut(&keep); }

void WindowManager::CloseAllBut(const Window* keep) {
  Prune();
  // Closed handlers may open or close windows; work on what was open when asked.
  const std::vector<Ref<Window>> snapshot(open_.rbegin(), open_.rend());
  for (const Ref<Window>& ref : snapshot) {
    Window* w = ref.get();
    // The Ref is null when a handler of a window closed earlier in this loop has destroyed this
    // one.
    if (!w || w == keep) continue;
    if (w->isOpen()) {
      w->Close(WindowCloseMode::NotUserControlled, false);
    } else {
      // Ends a running fade; for a window that a handler has already closed completely this does
      // nothing.
      w->FinishClosing();
    }
  }
  Prune();
}

void WindowManager::SetExitBehaviour(std::function<void()> exit) { exit_ = std::move(exit); }

bool WindowManager::HandleBackKey() {
  if (!backKeyEnabled_) return false;
  Prune();
  if (Window* top = topmostWindow()) {
    top->Close(WindowCloseMode::UserControlled, true);
    return true;
  }
  // A second press while the last window fades out is not a request to leave the game.
  if (!open_.empty()) return false;
  if (exit_) exit_();
  return true;
}

void WindowManager::InputReady() {
  if (world().input().backKeyDown()) HandleBackKey();
}

}  // namespace engine
