#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/packages/windows/WindowOpenMode.h"

namespace engine {

class Window;
class WindowParameters;
class World;

// Knows the windows of the game's user interface by their node ids and
// opens them. It sits on the game UI's root (or under it) and finds windows
// anywhere below that root, hidden ones included.
//
// An opening, in order: the window is found (none: logged, nothing opens);
// an open window is refused (logged); a window still fading out finishes
// closing; the window initialises with the parameters (false: logged, it
// stays closed); a single window closes every other open window without
// animation; the window opens and, when asked, goes on the window stack.
class WindowDirectory : public Component {
 public:
  struct OpenResult {
    bool opened = false;
    Window* window = nullptr;  // the window found under the id, opened or not
  };

  // The directory of the world's game UI, or null.
  static WindowDirectory* Of(World& world);
  // Through the world's directory; nothing opens without one (logged).
  static OpenResult Open(World& world, std::string_view windowId, std::string_view sourceForAnalytics,
                         WindowOpenMode openMode, const WindowParameters& parameters, bool addToWindowStack,
                         bool playSound, bool playAnimation);

  Window* FindWindow(std::string_view windowId) const;
  OpenResult OpenWindow(std::string_view windowId, std::string_view sourceForAnalytics, WindowOpenMode openMode,
                        const WindowParameters& parameters, bool addToWindowStack, bool playSound,
                        bool playAnimation);
};

}  // namespace engine
