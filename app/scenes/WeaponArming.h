#pragma once
#include "app/content/GameConfig.h"

class Weapon;

namespace engine {
class PreferenceStore;
}

// What the shop's upgrades make of the designed gun, level by level.
namespace arming {

float FireRate(const GameConfig& config, int fireRateLevel);
int Health(const GameConfig& config, int armourLevel);
// The gun as play starts: the designed one with the upgrades bought so far.
void Arm(Weapon& weapon, const GameConfig& config, const engine::PreferenceStore& prefs);

}  // namespace arming
