/*
 * Creates the level that a stored counter points to and replaces it when the end-of-level button
 * is clicked. A win only advances the counter; the new value takes effect at the next load.
 */
#include "combat/levels/LevelManager.h"

#include "combat/levels/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/events/EventTrace.h"
#include "platform/math/Saturating.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/Instantiate.h"

namespace {
constexpr const char* kCurrentLevelKey = "CurrentLevelID";
}

void LevelManager::Start() { LoadLevel(world().prefs().GetInt(kCurrentLevelKey, 0)); }

void LevelManager::LoadLevel(int levelIndex) {
  // At least one template is needed, as count is the divisor below. With three, a stored 7 gives
  // index 1 and -1 gives 2.
  const int count = static_cast<int>(levels.size());
  // A C# remainder keeps the sign; a negative stored number would pick no template.
  const int index = ((levelIndex % count) + count) % count;
  engine::GameObject* instance = engine::Instantiate(world(), *levels[static_cast<std::size_t>(index)]);
  currentLevelInstance = instance->GetComponent<ZIDIV::Level>();
  engine::Trace(world(), "level_instantiated", {{"index", index}, {"name", instance->name()}});
}

void LevelManager::ClearLevel() {
  if (currentLevelInstance) world().Destroy(&currentLevelInstance->gameObject());
  // Cleared so that a second call destroys nothing.
  currentLevelInstance = nullptr;
}

void LevelManager::OnEndLevelClicked() {
  ClearLevel();
  LoadLevel(world().prefs().GetInt(kCurrentLevelKey, 0));
}

void LevelManager::OnWinEnter() {
  engine::PreferenceStore& prefs = world().prefs();
  // The counter is stored unwrapped, since LoadLevel does the wrapping, and at the largest int it
  // stays put.
  prefs.SetInt(kCurrentLevelKey, engine::SaturatingAdd(prefs.GetInt(kCurrentLevelKey, 0), 1));
}
