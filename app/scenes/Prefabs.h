#pragma once
#include <vector>

#include "app/content/GameConfig.h"
#include "app/scenes/GameAssets.h"
#include "platform/scene/Prefab.h"

// Object templates of the arena, built from the designer's values.
namespace prefabs {

engine::PrefabRef Bullet(const GameConfig& config, const GameAssets& assets);
engine::PrefabRef Bill(const GameConfig& config);
engine::PrefabRef Effect(const char* name, int count, float lifetime, float speed, float size, engine::Color color,
                         float gravity);
// A part blowing apart: a flash of fire, a spray of blood and falling
// chunks, some three metres across at its widest.
engine::PrefabRef Explosion();
// The gun's flash: a bright star at the muzzle and a short light on the arena.
engine::PrefabRef MuzzleFlash();
// A zombie of a kind; a level may make its parts stronger and its steps quicker than the kind's.
engine::PrefabRef Zombie(const GameConfig& config, const GameAssets& assets, const std::string& type,
                         float partHealth = 1, float speed = 1);
// One template per level: its waves and their zombies.
std::vector<engine::PrefabRef> Levels(const GameConfig& config, const GameAssets& assets);

}  // namespace prefabs
