#pragma once
#include <functional>

#include "platform/packages/windows/WindowDirectory.h"

namespace engine {
class Window;
class World;
}  // namespace engine

class GameLevelInfo;

// Opens the game's four windows by id with their parameters. Each returns
// the window found under the id, also when it was refused (open already, or
// its initialisation failed); null when the world has no game UI or no
// window has the id.
class GameWindowDirectory : public engine::WindowDirectory {
 public:
  // "WinScreen" with the level's coin reward when `win`, else "LoseScreen";
  // the lose window does not read `gameLevelInfo`, which may be null.
  static engine::Window* OpenEndGameWindow(engine::World& world, bool win, const GameLevelInfo* gameLevelInfo,
                                           std::function<void()> endGameButtonCallback);
  static engine::Window* OpenShopWindow(engine::World& world);
  static engine::Window* OpenOptionsWindow(engine::World& world, bool soundState, bool musicState,
                                           std::function<void(bool)> soundStateChanged,
                                           std::function<void(bool)> musicStateChanged);
};
