/*
 * Turns the upgrade levels stored in the preferences into a fire rate and a health, then gives the
 * weapon both in one call. Fire rate grows by a share of its base, health by a rounded amount
 * added on top.
 */
#include "app/scenes/WeaponArming.h"

#include <algorithm>
#include <cmath>

#include "combat/weapon/Weapon.h"
#include "flow/money/WeaponUpgrade.h"
#include "platform/prefs/PreferenceStore.h"

namespace arming {
namespace {

int Clamped(int level, const GameConfig::Upgrade& upgrade) { return std::clamp(level, 0, upgrade.maxLevel); }

}  // namespace

float FireRate(const GameConfig& config, int fireRateLevel) {
  const int level = Clamped(fireRateLevel, config.fireRateUpgrade);
  return config.fireRate * (1.f + config.fireRateUpgrade.perLevel * static_cast<float>(level));
}

int Health(const GameConfig& config, int armourLevel) {
  const int level = Clamped(armourLevel, config.armourUpgrade);
  // Rounds the whole bonus, not each level's: 2.5 a level at level 3 is 7.5, which adds 8.
  return config.weaponHealth + static_cast<int>(std::lround(config.armourUpgrade.perLevel * static_cast<float>(level)));
}

void Arm(Weapon& weapon, const GameConfig& config, const engine::PreferenceStore& prefs) {
  weapon.Arm(FireRate(config, prefs.GetInt(WeaponUpgrade::kFireRateLevelKey, 0)),
             Health(config, prefs.GetInt(WeaponUpgrade::kArmourLevelKey, 0)));
}

}  // namespace arming
