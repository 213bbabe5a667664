#pragma once
#include "app/content/GameConfig.h"
#include "app/scenes/GameAssets.h"

namespace engine {
class GameObject;
class World;
}

// What the game scene holds for whoever drives it (the flow, or the runner before it).
struct GameSceneHandles {
  class Weapon* weapon = nullptr;
  class LevelManager* levelManager = nullptr;
  engine::GameObject* ui = nullptr;             // the screen-space canvas
  engine::GameObject* gameplayLayer = nullptr;  // reticle and hit flash, under the canvas
};

// Builds the arena: ground, obstacles and the navigation mesh, the weapon with
// its pools and reticle, the camera rig, and the level manager with one level
// template per configured level.
GameSceneHandles BuildGameScene(engine::World& world, const GameConfig& config, GameAssets& assets);
