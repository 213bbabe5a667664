#pragma once

namespace engine {

// Who closed a window: the player (the back key, a close button) or the game.
enum class WindowCloseMode { UserControlled, NotUserControlled };

}  // namespace engine
