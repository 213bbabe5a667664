#pragma once
#include <memory>
#include <vector>

#include "app/content/GameConfig.h"
#include "app/scenes/GameAssets.h"
#include "app/scenes/GameScene.h"

namespace engine {
class IntData;
class LevelCollection;
class State;
class StateMachineDescription;
class World;
}  // namespace engine

// The game's flow as data: the state machine (idle, menu, in game, win, lose,
// shop), the level collection and the data values the states write. It lives
// as long as the program, across scene loads.
struct FlowAssets {
  std::shared_ptr<engine::StateMachineDescription> machine;
  engine::State* idle = nullptr;
  engine::State* menu = nullptr;
  engine::State* inGame = nullptr;
  engine::State* win = nullptr;
  engine::State* lose = nullptr;
  engine::State* shop = nullptr;
  std::shared_ptr<engine::LevelCollection> levels;
  std::shared_ptr<engine::IntData> menuLevelIndex = std::make_shared<engine::IntData>();
  std::shared_ptr<engine::IntData> winLevelIndex = std::make_shared<engine::IntData>();
  std::shared_ptr<engine::IntData> levelNumber = std::make_shared<engine::IntData>();
};

// The machine's states, their behaviours and manual transitions, and one
// level description per configured level (each loads the "game" scene).
FlowAssets MakeFlowAssets(const GameConfig& config, GameAssets& assets);

// Adds the flow to a built game scene: the controller, the menu, gameplay and
// wallet layers, the four windows, the money and analytics managers, and the
// listeners that bind the combat's hooks to the states.
void BuildFlow(engine::World& world, const GameConfig& config, GameAssets& assets, FlowAssets& flow,
               const GameSceneHandles& scene);

// The splash scene: it loads the collection's first level through the
// loading framework, behind the mask loading screen.
void BuildSplashScene(engine::World& world, FlowAssets& flow);

// The kit showcase ("kit") and the demo ("demo") as scenes the options window
// opens, each with a back button to the game.
void RegisterSideScenes(engine::World& world);

// Start-up as the engine does it: the pause cleared before the first scene,
// the machine's manager on an object that survives loads, the splash, then
// the default frame rate.
void StartFlow(engine::World& world, FlowAssets& flow);
