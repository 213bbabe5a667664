#pragma once
#include <string>

namespace engine {
class Button;
class World;
}  // namespace engine
class CatchRound;

// What the bot and main() reach in a built scene.
struct CatchScene {
  CatchRound* round = nullptr;
  engine::Button* playButton = nullptr;  // the whole menu screen
};

// Builds Coin Catch into the world: the kit's services (save file, language
// manager on `localizationTable`, game manager with its four states, touch
// controller, camera registry, coins and currency display), the arena, the
// basket and the round, and the menu and status texts.
CatchScene BuildCatchScene(engine::World& world, const std::string& localizationTable);
