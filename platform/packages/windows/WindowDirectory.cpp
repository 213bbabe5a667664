/*
 * Finds a window by id in the game UI's hierarchy and takes it through one opening. The static
 * Open locates the world's directory and passes the request to OpenWindow, which calls the
 * window's Initialize and Open and uses the WindowManager to close other windows and to stack this
 * one. Handlers run by these steps can change or destroy windows, so the window's state is checked
 * again between them. An opening reaches the analytics service only once the window is really
 * open.
 */
#include "platform/packages/windows/WindowDirectory.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/windows/GameUI.h"
#include "platform/packages/windows/UiAnalytics.h"
#include "platform/packages/windows/Window.h"
#include "platform/packages/windows/WindowManager.h"

namespace engine {

WindowDirectory* WindowDirectory::Of(World& world) {
  GameUI* ui = GameUI::Instance(world);
  return ui ? ui->gameObject().GetComponentInChildren<WindowDirectory>(true) : nullptr;
}

WindowDirectory::OpenResult WindowDirectory::Open(World& world, std::string_view windowId,
                                                  std::string_view sourceForAnalytics, WindowOpenMode openMode,
                                                  const WindowParameters& parameters, bool addToWindowStack,
                                                  bool playSound, bool playAnimation) {
  WindowDirectory* directory = Of(world);
  if (!directory) {
    Log::Error("WindowDirectory: no game UI with a window directory; window '" + std::string(windowId) +
               "' not opened");
    return {};
  }
  return directory->OpenWindow(windowId, sourceForAnalytics, openMode, parameters, addToWindowStack, playSound,
                               playAnimation);
}

namespace {

// Depth first, hidden windows included; a walk rather than a gathered list,
// since a window opens in the frame that wins a level.
Window* FindWindowIn(const GameObject& object, std::string_view windowId) {
  // A window being destroyed is passed over, so a live one with the same id can still be found. An
  // object's own windows come before its children's, so of two windows sharing an id the first in
  // hierarchy order wins.
  for (const auto& c : object.components())
    if (auto* window = dynamic_cast<Window*>(c.get()); window && !window->destroying() && window->id() == windowId)
      return window;
  for (const Transform* child : object.transform().children())
    if (Window* found = FindWindowIn(child->gameObject(), windowId)) return found;
  return nullptr;
}

}  // namespace

Window* WindowDirectory::FindWindow(std::string_view windowId) const {
  // The search starts at the GameUI above, not at this object, so windows beside the directory are
  // found too. With no GameUI above, only this object and what lies below it are searched.
  const GameUI* ui = GetComponentInParent<GameUI>();
  return FindWindowIn(ui ? ui->gameObject() : gameObject(), windowId);
}

WindowDirectory::OpenResult WindowDirectory::OpenWindow(std::string_view windowId,
                                                        std::string_view sourceForAnalytics,
                                                        WindowOpenMode openMode, const WindowParameters& parameters,
                                                        bool addToWindowStack, bool playSound, bool playAnimation) {
  const std::string id(windowId);
  Window* window = FindWindow(windowId);
  if (!window) {
    Log::Error("WindowDirectory: no window '" + id + "'");
    return {};
  }
  if (window->isOpen()) {
    Log::Warning("WindowDirectory: window '" + id + "' is open already; not opened again");
    return {false, window};
  }
  window->FinishClosing();
  // The window keeps the refresh callback beyond this call, so the callback holds a Ref and does
  // nothing once the window is gone.
  Ref<Window> ref(window);
  if (!window->Initialize(openMode, parameters, [ref] {
        if (Window* w = ref.get()) w->refreshed.Invoke(*w);
      })) {
    Log::Error("WindowDirectory: window '" + id + "' did not initialise; it stays closed");
    return {false, window};
  }
  WindowManager& windows = world().service<WindowManager>();
  // Comes after Initialize, so a window that refuses its parameters leaves the other windows open.
  if (openMode == WindowOpenMode::Single) windows.CloseOtherWindows(*window);
  // A closed handler of those windows may have opened this one, or destroyed it.
  if (!ref || window->isOpen()) return {false, ref.get()};
  window->Open(std::string(sourceForAnalytics), playSound, playAnimation);
  // Open is virtual, and an override may close the window again; such an opening is neither
  // stacked nor reported.
  if (!window->isOpen()) return {false, window};
  // Must follow Open: NoteOpened takes the window off the stack, and PushOnStack ignores a window
  // that is not open.
  if (addToWindowStack) windows.PushOnStack(*window);
  world().service<UiAnalytics>().ReportWindowOpened({id, std::string(sourceForAnalytics)});
  return {true, window};
}

}  // namespace engine
